// The document named on quillet's command line, as the viewer must be given it: an
// absolute file-system path or an application URI. A person types a path relative to
// the folder they are in; a desktop launcher passes a file:// URI.
//
// File names are bytes. quillet hands the script each byte that is not part of valid
// UTF-8 as the character U+EF00 + byte (and the bytes of a character U+EF80 to U+EFFF
// likewise, one a byte), and the platform turns such characters back into those bytes
// when it opens a file, so a name in any encoding opens.

const rawByteBase = 0xef00;

const isRawByte = (unit) => unit >= rawByteBase + 0x80 && unit <= rawByteBase + 0xff;

// The length of the well-formed UTF-8 sequence at bytes[i], or 0.
function sequenceLength(bytes, i) {
  const lead = bytes[i];
  let length;
  let low = 0x80;
  let high = 0xbf;
  if (lead < 0x80) return 1;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead === 0xe0) low = 0xa0;
    if (lead === 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead === 0xf0) low = 0x90;
    if (lead === 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (i + length > bytes.length || bytes[i + 1] < low || bytes[i + 1] > high) return 0;
  for (let k = 2; k < length; ++k) {
    if (bytes[i + k] < 0x80 || bytes[i + k] > 0xbf) return 0;
  }
  return length;
}

// Bytes of a file name as the string that names it.
function nameFromBytes(bytes) {
  const decoder = new TextDecoder();
  let name = '';
  for (let i = 0; i < bytes.length; ) {
    const length = sequenceLength(bytes, i);
    const text = length ? decoder.decode(bytes.subarray(i, i + length)) : '';
    if (!length || isRawByte(text.charCodeAt(0))) {
      for (let k = 0; k < Math.max(length, 1); ++k) {
        name += String.fromCharCode(rawByteBase + bytes[i + k]);
      }
      i += Math.max(length, 1);
    } else {
      name += text;
      i += length;
    }
  }
  return name;
}

// The bytes a string stands for, before percent-decoding: raw-byte characters as
// their byte, everything else as UTF-8.
function bytesOfText(text) {
  const encoder = new TextEncoder();
  const bytes = [];
  for (const character of text) {
    const unit = character.charCodeAt(0);
    if (isRawByte(unit)) {
      bytes.push(unit - rawByteBase);
    } else {
      bytes.push(...encoder.encode(character));
    }
  }
  return bytes;
}

function percentDecode(text) {
  const bytes = [];
  for (let i = 0; i < text.length; ) {
    const hex = text.slice(i + 1, i + 3);
    if (text[i] === '%' && /^[0-9A-Fa-f]{2}$/.test(hex)) {
      bytes.push(parseInt(hex, 16));
      i += 3;
    } else {
      const end = text.indexOf('%', i + 1);
      bytes.push(...bytesOfText(text.slice(i, end < 0 ? undefined : end)));
      i = end < 0 ? text.length : end;
    }
  }
  return nameFromBytes(Uint8Array.from(bytes));
}

// "file:///a/b%20c.pdf", "file://localhost/a/b.pdf" and "file:/a/b.pdf" name the path
// "/a/b c.pdf"; a file URI of another host names no file here and is left as it is, for
// the viewer to refuse.
function pathOfFileUri(uri) {
  let path = uri.slice('file:'.length).replace(/[?#].*$/, '');
  if (path.startsWith('//')) {
    const end = path.indexOf('/', 2);
    const host = path.slice(2, end < 0 ? undefined : end);
    if (end < 0 || !(host === '' || host.toLowerCase() === 'localhost')) return uri;
    path = path.slice(end);
  }
  return path.startsWith('/') ? percentDecode(path) : uri;
}

// What the viewer is given for the launch's argument string: the sample when there is
// none, an application URI as it is, a file URI as its path, a relative path resolved
// against the folder quillet was started in.
export function documentLocation(launchArguments, workingDirectory, sample) {
  if (!launchArguments) return sample;
  const scheme = /^([A-Za-z][A-Za-z0-9+.-]*):\/\//.exec(launchArguments);
  if (scheme) {
    return scheme[1].toLowerCase() === 'file' ? pathOfFileUri(launchArguments) : launchArguments;
  }
  if (/^file:\//i.test(launchArguments)) return pathOfFileUri(launchArguments);
  if (launchArguments.startsWith('/') || !workingDirectory) return launchArguments;
  return `${workingDirectory.replace(/\/+$/, '')}/${launchArguments}`;
}

// The document's name for a title: the last part of its path, with each byte of a name
// that is not UTF-8 shown as U+FFFD.
export function documentName(location) {
  const name = location.split(/[\\/]/).pop();
  return name ? name.replace(/[\uef80-\uefff]/g, '\ufffd') : 'No document';
}

// Colours reach native views as unsigned 0xAARRGGBB numbers.
import {colorNames} from './colorNames.js';

function argb(alpha, red, green, blue) {
    return ((alpha << 24) | (red << 16) | (green << 8) | blue) >>> 0;
}

function fromHex(digits) {
    const short = digits.length <= 4;
    const channels = [];
    for (let i = 0; i < digits.length; i += short ? 1 : 2) {
        const text = short ? digits[i] + digits[i] : digits.slice(i, i + 2);
        channels.push(parseInt(text, 16));
    }
    const [red, green, blue, alpha = 255] = channels;
    return argb(alpha, red, green, blue);
}

function channel(text) {
    const value = text.endsWith('%') ? (parseFloat(text) * 255) / 100 : parseFloat(text);
    return Number.isNaN(value) ? NaN : Math.round(Math.min(255, Math.max(0, value)));
}

function alphaChannel(text) {
    const value = text.endsWith('%') ? parseFloat(text) / 100 : parseFloat(text);
    return Number.isNaN(value) ? NaN : Math.round(Math.min(1, Math.max(0, value)) * 255);
}

// rgb(1, 2, 3), rgba(1, 2, 3, 0.5) and the space-separated rgb(1 2 3 / 50%).
function fromFunction(body) {
    const parts = body.split(/\s*[,/]\s*|\s+/).filter(Boolean);
    if (parts.length !== 3 && parts.length !== 4) return undefined;
    const numeric = /^[+-]?(\d+\.?\d*|\.\d+)%?$/;
    if (!parts.every(part => numeric.test(part))) return undefined;
    const [red, green, blue] = parts.slice(0, 3).map(channel);
    const alpha = parts.length === 4 ? alphaChannel(parts[3]) : 255;
    return argb(alpha, red, green, blue);
}

function parse(text) {
    const color = text.trim().toLowerCase();
    if (color === 'transparent') return 0;
    if (Object.hasOwn(colorNames, color)) return argb(255, 0, 0, 0) | colorNames[color];
    const hex = /^#([0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/.exec(color);
    if (hex) return fromHex(hex[1]);
    const call = /^rgba?\((.*)\)$/.exec(color);
    if (call) return fromFunction(call[1]);
    return undefined;
}

const reported = new Set();

// Numbers are taken as colours already processed, so processing twice changes nothing.
// A value that is no colour gives undefined, which leaves the property unset.
export function processColor(color) {
    if (color === null || color === undefined) return color;
    if (typeof color === 'number' && Number.isInteger(color) && color >= -0x80000000 && color <= 0xffffffff) {
        return color >>> 0;
    }
    const value = typeof color === 'string' ? parse(color) : undefined;
    if (value === undefined && !reported.has(String(color))) {
        reported.add(String(color));
        console.warn(`processColor: ${JSON.stringify(color)} is not a colour`);
    }
    return value === undefined ? undefined : value >>> 0;
}

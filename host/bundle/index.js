// Quillet's default application: a PDF viewer with a toolbar. It opens the document
// named by the launch arguments, or the sample document that ships with the application.
import React, {useCallback, useEffect, useRef, useState} from 'react';
import {
  AppRegistry,
  DeviceEventEmitter,
  Linking,
  NativeModules,
  Pressable,
  ScrollView,
  StyleSheet,
  Text,
  TextInput,
  UIManager,
  View,
  findNodeHandle,
  requireNativeComponent,
  useColorScheme,
} from 'react-native';
import {documentLocation, documentName} from './documentLocation';
import FileChooser, {parentFolder} from './FileChooser';
import {keepPosition, readPosition} from './positions';

const Vellum = requireNativeComponent('Vellum');

const zoomStep = 1.25;
// From a tenth to ten times a page's size: past that a page's bitmap outgrows its limits.
const minZoom = 0.1;
const maxZoom = 10;
const sampleDocument = 'ms-appx:///sample.pdf';
const wrongPassword = 'Password required or incorrect password.';

function ToolbarButton({label, onPress, disabled, accessibilityLabel}) {
  return (
    <Pressable
      onPress={onPress}
      disabled={disabled}
      accessibilityLabel={accessibilityLabel ?? label}
      style={({pressed}) => [
        styles.button,
        pressed && styles.buttonPressed,
        disabled && styles.buttonDisabled,
      ]}>
      <Text style={[styles.buttonText, disabled && styles.buttonTextDisabled]}>{label}</Text>
    </Pressable>
  );
}

// The page number, editable: a tap empties it for typing, Enter goes to the page typed.
function PageField({fieldRef, page, pages, onGo}) {
  const own = useRef(null);
  const field = fieldRef ?? own;
  const [typed, setTyped] = useState(null);
  return (
    <TextInput
      ref={field}
      style={styles.pageField}
      accessibilityLabel="Page number"
      value={typed ?? String(page)}
      placeholder={String(page)}
      placeholderTextColor="#8a919c"
      onFocus={() => setTyped('')}
      onBlur={() => setTyped(null)}
      onChangeText={(text) => setTyped(text.replace(/[^0-9]/g, '').slice(0, String(pages).length))}
      onSubmitEditing={() => {
        if (typed) onGo(Number(typed));
        field.current?.blur();
      }}
    />
  );
}

// The find field: typing searches the whole document as the text changes, Enter goes to
// the next match and Shift+Enter to the previous one, Escape clears it. Control+F anywhere
// comes here; F3 and Shift+F3 step through the matches too.
function FindField({fieldRef, onFind, onStep, onClear}) {
  const [text, setText] = useState('');
  const change = (typed) => {
    setText(typed);
    if (typed.trim() === '') {
      onClear();
    } else {
      onFind(typed);
    }
  };
  return (
    <TextInput
      ref={fieldRef}
      style={styles.findField}
      accessibilityLabel="Find"
      placeholder="Find"
      placeholderTextColor="#8a919c"
      value={text}
      submitBehavior="submit"
      onChangeText={change}
      onKeyPress={({nativeEvent}) => {
        if (nativeEvent.key === 'Enter') {
          onStep(!nativeEvent.shiftKey);
        } else if (nativeEvent.key === 'Escape') {
          change('');
        }
      }}
    />
  );
}

// What the search has found: "3 of 41" once a match is current, the count so far while
// it runs, "No matches" when it is done without one.
function findStatus(find) {
  if (find === null) return '';
  if (find.current > 0) return `${find.current} of ${find.matches}${find.done ? '' : '…'}`;
  if (find.done) return find.matches === 0 ? 'No matches' : `${find.matches} matches`;
  return `${find.matches}…`;
}

// The document's outline, its entries indented by depth; an entry with a page goes there.
function OutlinePanel({outline, onGo}) {
  const rows = [];
  const walk = (items, depth) => {
    for (const item of items) {
      rows.push({item, depth, key: `${rows.length}`});
      walk(item.children ?? [], depth + 1);
    }
  };
  walk(outline, 0);
  return (
    <ScrollView style={styles.outline} accessibilityLabel="Outline">
      {rows.map(({item, depth, key}) => (
        <Pressable
          key={key}
          accessibilityLabel={`Outline: ${item.title}`}
          disabled={!(item.page > 0)}
          onPress={() => onGo(item.page)}
          style={({pressed}) => [styles.outlineRow, pressed && styles.outlineRowPressed]}>
          <Text
            style={[styles.outlineText, {paddingLeft: 12 + depth * 14},
                    !(item.page > 0) && styles.outlineTextNowhere]}
            numberOfLines={1}>
            {item.title}
          </Text>
        </Pressable>
      ))}
    </ScrollView>
  );
}

// Asks for the password of a protected document; the viewer is opened again with it.
function PasswordPrompt({name, retry, onSubmit}) {
  const [password, setPassword] = useState('');
  return (
    <View style={styles.prompt}>
      <Text style={styles.promptText}>
        {retry ? 'That password is not right. ' : ''}
        <Text style={styles.bold}>{name}</Text> is protected by a password.
      </Text>
      <TextInput
        style={styles.passwordField}
        accessibilityLabel="Password"
        secureTextEntry
        placeholder="Password"
        value={password}
        onChangeText={setPassword}
        onSubmitEditing={() => onSubmit(password)}
      />
      <ToolbarButton label="Open" onPress={() => onSubmit(password)} />
    </View>
  );
}

// A location that names a file on this computer, not one of the application's URIs: only
// such a document can be watched for changes or printed.
const isFilePath = (location) => location.startsWith('/');

function Quillet() {
  const launch = NativeModules.QuilletLaunch;
  const windowModule = NativeModules.QuilletWindow;
  const documents = NativeModules.QuilletDocuments;
  const [path, setPath] = useState(() =>
    documentLocation(launch?.arguments, launch?.workingDirectory, sampleDocument),
  );
  const viewer = useRef(null);
  // Where the reader was in this document last time, and the document it is of; the
  // viewer waits for it, so that it opens there rather than jumping there.
  const [rememberedOf, setRememberedOf] = useState(null);
  const remembered = rememberedOf?.path === path ? rememberedOf.position : null;
  const [page, setPage] = useState(0);
  // The page as the viewer last reported it, for listeners set up once.
  const pageNow = useRef(0);
  // The page the viewer was last asked to open at.
  const askedPage = useRef(0);
  const [pages, setPages] = useState(0);
  const [scale, setScale] = useState(undefined);
  // Unknown until the viewer reports a zoom: the first layout fits the page's width.
  const [shownScale, setShownScale] = useState(null);
  // 0 fits the width, 2 the whole page; a zoom of the reader's own replaces either.
  const [fit, setFit] = useState(0);
  const [rotation, setRotation] = useState(0);
  const scheme = useColorScheme();
  const [dark, setDark] = useState(null);
  const pagesDark = dark ?? scheme === 'dark';
  const [error, setError] = useState(null);
  const [notice, setNotice] = useState(null);
  // A new key reloads the viewer with every setting (fitting the width again): an update
  // holding only what changed would reload without the path.
  const [generation, setGeneration] = useState(0);
  // The page a reload opens at: the one the reader was on.
  const [reloadPage, setReloadPage] = useState(undefined);
  const [password, setPassword] = useState(undefined);
  const [outline, setOutline] = useState([]);
  const [showOutline, setShowOutline] = useState(false);
  const [find, setFind] = useState(null);
  const [docTitle, setDocTitle] = useState('');
  const [choosing, setChoosing] = useState(false);
  const [fullScreen, setFullScreen] = useState(false);
  const findField = useRef(null);
  const pageField = useRef(null);

  const command = (name, args) => {
    if (viewer.current) {
      UIManager.dispatchViewManagerCommand(findNodeHandle(viewer.current), name, args);
    }
  };

  // Each document opens where the reader left it.
  useEffect(() => {
    let current = true;
    readPosition(path).then((position) => {
      if (!current) return;
      setRememberedOf({path, position});
      setScale(position.scale);
      setShownScale(position.scale ?? null);
      setRotation(position.rotation);
    });
    return () => {
      current = false;
    };
  }, [path]);
  // Kept as the reader moves: the page from the viewer's own event (so that it is written
  // while that event is handled), the zoom and rotation as they change.
  const position = useRef({});
  position.current = {path, page, scale, rotation, known: remembered !== null};
  const keep = (changed) => {
    const now = {...position.current, ...changed};
    if (now.known && now.page > 0) {
      keepPosition(now.path, {page: now.page, scale: now.scale, rotation: now.rotation});
    }
  };
  useEffect(() => keep({}), [scale, rotation]);

  useEffect(() => {
    windowModule?.setTitle(`${docTitle || documentName(path)} — Quillet`);
  }, [windowModule, docTitle, path]);

  // Loads the document again in a new viewer, every setting given anew, at `pageNumber`
  // when there is one.
  const reloadAt = (pageNumber) => {
    setReloadPage(pageNumber > 0 ? pageNumber : undefined);
    pageNow.current = 0;
    setGeneration((g) => g + 1);
  };

  // The file changed on disk (written anew, replaced): it is read again at the same page.
  useEffect(() => {
    if (!documents || !isFilePath(path)) return undefined;
    documents.watch(path);
    const changed = DeviceEventEmitter.addListener('quilletDocumentChanged', (event) => {
      if (event?.path === path) {
        reloadAt(pageNow.current);
      }
    });
    return () => {
      changed.remove();
      documents.unwatch(path);
    };
  }, [documents, path]);

  const openDocument = useCallback((location) => {
    setChoosing(false);
    setPath(location);
    setPassword(undefined);
    setPage(0);
    setPages(0);
    setError(null);
    setOutline([]);
    setShowOutline(false);
    setFind(null);
    setDocTitle('');
    reloadAt(0);
  }, []);

  useEffect(() => {
    const dropped = DeviceEventEmitter.addListener('quilletFileDropped', (event) => {
      if (event?.path) openDocument(event.path);
    });
    return () => dropped.remove();
  }, [openDocument]);

  const onChange = useCallback((event) => {
    const message = event.nativeEvent.message;
    const [kind, ...fields] = message.split('|');
    if (kind === 'pageChanged') {
      pageNow.current = Number(fields[0]);
      setPage(Number(fields[0]));
      keep({page: Number(fields[0])});
      setPages(Number(fields[1]));
    } else if (kind === 'loadComplete') {
      const count = Number(fields[0]);
      setPages(count);
      // A page asked for past the end (the file has shrunk since): the last page instead.
      if (pageNow.current === 0 && askedPage.current > count && count > 0) {
        command('setPage', [count]);
      }
      setError(null);
      command('getOutline', []);
      command('getTitle', []);
    } else if (kind === 'linkPressed') {
      // Only the web and mail: a document's link to anything else is not followed.
      const uri = message.slice('linkPressed|'.length);
      if (/^(https?|mailto):/i.test(uri)) {
        Linking.openURL(uri).catch((e) => console.warn(`cannot open ${uri}: ${e.message}`));
      }
    } else if (kind === 'outline') {
      setOutline(JSON.parse(message.slice('outline|'.length)));
    } else if (kind === 'title') {
      setDocTitle(message.slice('title|'.length).trim());
    } else if (kind === 'findProgress') {
      setFind((f) => f && {...f, matches: Number(fields[2])});
    } else if (kind === 'findComplete') {
      setFind((f) => f && {...f, matches: Number(fields[0]), done: true});
    } else if (kind === 'findCurrent') {
      setFind((f) => f && {...f, current: Number(fields[0])});
    } else if (kind === 'scale') {
      setShownScale(Number(fields[0]));
    } else if (kind === 'error') {
      setError(fields.join('|'));
    }
  }, []);

  const goTo = (target) => {
    if (target >= 1 && target <= pages) {
      command('setPage', [target]);
    }
  };
  const startFind = (text) => {
    setFind({matches: 0, current: 0, done: false});
    command('find', [text, {}]);
  };
  const clearFind = () => {
    setFind(null);
    command('findClear', []);
  };
  const stepFind = (forward) => command(forward ? 'findNext' : 'findPrevious', []);
  const zoom = (factor) =>
    setScale(Math.min(Math.max((shownScale ?? 1) * factor, minZoom), maxZoom));
  const fitTo = (policy) => {
    setFit(policy);
    setScale(undefined);
    setShownScale(null);
    reloadAt(page);
  };
  const rotate = () => setRotation((r) => (r + 90) % 360);
  const toggleFullScreen = () => {
    const wanted = !fullScreen;
    setFullScreen(wanted);
    windowModule?.setFullScreen(wanted);
  };
  const print = () => {
    if (!documents || !isFilePath(path)) {
      setNotice('Only a document that is a file on this computer can be printed.');
      return;
    }
    setNotice(`Sending ${documentName(path)} to the printer…`);
    documents
      .print(path, docTitle || documentName(path))
      .then(() => setNotice(`${documentName(path)} was sent to the printer.`))
      .catch((e) => setNotice(`Cannot print ${documentName(path)}: ${e.message}`));
  };
  const quit = () => windowModule?.close();
  const onKeyDown = ({nativeEvent}) => {
    const {key, ctrlKey, shiftKey} = nativeEvent;
    if (ctrlKey && key === 'f') {
      findField.current?.focus();
    } else if (ctrlKey && key === 'g') {
      pageField.current?.focus();
    } else if (ctrlKey && key === 'o') {
      setChoosing(true);
    } else if (ctrlKey && key === 'r') {
      rotate();
    } else if (ctrlKey && key === 'p') {
      print();
    } else if (ctrlKey && (key === 'w' || key === 'q')) {
      quit();
    } else if (key === 'F11') {
      toggleFullScreen();
    } else if (key === 'Escape' && fullScreen) {
      toggleFullScreen();
    } else if (key === 'F3') {
      stepFind(!shiftKey);
    }
  };
  const openWithPassword = (typed) => {
    setPassword(typed);
    setError(null);
    reloadAt(0);
  };

  const loaded = pages > 0;
  const startPage = reloadPage ?? remembered?.page;
  askedPage.current = startPage ?? 0;
  const theme = pagesDark ? darkTheme : lightTheme;
  return (
    <View style={[styles.window, theme.window]} onKeyDown={onKeyDown}>
      <View style={[styles.toolbar, fullScreen && styles.hidden]}>
        <ToolbarButton label="☰" accessibilityLabel="Contents" disabled={outline.length === 0}
                       onPress={() => setShowOutline((shown) => !shown)} />
        <ToolbarButton label="Open" accessibilityLabel="Open" onPress={() => setChoosing(true)} />
        <Text style={styles.title} numberOfLines={1}>
          {docTitle || documentName(path)}
        </Text>
        <FindField fieldRef={findField} onFind={startFind} onStep={stepFind}
                   onClear={clearFind} />
        <ToolbarButton label="▲" accessibilityLabel="Previous match"
                       disabled={!find || find.matches === 0} onPress={() => stepFind(false)} />
        <ToolbarButton label="▼" accessibilityLabel="Next match"
                       disabled={!find || find.matches === 0} onPress={() => stepFind(true)} />
        <Text style={styles.findStatus} accessibilityLabel={`Matches: ${findStatus(find)}`}>
          {findStatus(find)}
        </Text>
        <ToolbarButton label="◀" accessibilityLabel="Previous page" disabled={!loaded || page <= 1}
                       onPress={() => goTo(page - 1)} />
        {loaded ? (
          <View style={styles.pageGroup}>
            <PageField fieldRef={pageField} page={page} pages={pages} onGo={goTo} />
            <Text style={styles.label} accessibilityLabel="Page count">{`of ${pages}`}</Text>
          </View>
        ) : (
          <View style={styles.pageGroup} />
        )}
        <ToolbarButton label="▶" accessibilityLabel="Next page" disabled={!loaded || page >= pages}
                       onPress={() => goTo(page + 1)} />
        <View style={styles.separator} />
        <ToolbarButton label="−" accessibilityLabel="Zoom out" disabled={!loaded}
                       onPress={() => zoom(1 / zoomStep)} />
        <Text style={styles.status} accessibilityLabel="Zoom">
          {!loaded ? ' ' : scale === undefined ? (fit === 2 ? 'fit page' : 'fit width')
                                               : `${Math.round((shownScale ?? scale) * 100)}%`}
        </Text>
        <ToolbarButton label="+" accessibilityLabel="Zoom in" disabled={!loaded}
                       onPress={() => zoom(zoomStep)} />
        <ToolbarButton label="↔" accessibilityLabel="Fit width" disabled={!loaded}
                       onPress={() => fitTo(0)} />
        <ToolbarButton label="↕" accessibilityLabel="Fit page" disabled={!loaded}
                       onPress={() => fitTo(2)} />
        <ToolbarButton label="⟳" accessibilityLabel="Rotate" disabled={!loaded} onPress={rotate} />
        <ToolbarButton label="◐" accessibilityLabel="Dark pages"
                       onPress={() => setDark(!pagesDark)} />
        <ToolbarButton label="Print" accessibilityLabel="Print" disabled={!loaded} onPress={print} />
      </View>
      {error === wrongPassword ? (
        <PasswordPrompt
          key={`prompt-${generation}`}
          name={documentName(path)}
          retry={password !== undefined}
          onSubmit={openWithPassword}
        />
      ) : error ? (
        <View style={styles.message}>
          <Text style={styles.errorText} accessibilityLabel="Error">
            {`Cannot open ${documentName(path)}: ${error}`}
          </Text>
        </View>
      ) : null}
      {notice ? (
        <Pressable style={styles.notice} accessibilityLabel={`Notice: ${notice}`}
                   onPress={() => setNotice(null)}>
          <Text style={styles.noticeText}>{notice}</Text>
        </Pressable>
      ) : null}
      <View style={styles.body}>
      {showOutline && outline.length > 0 ? <OutlinePanel outline={outline} onGo={goTo} /> : null}
      {remembered ? (
        <Vellum
          key={`viewer-${generation}`}
          ref={viewer}
          style={[styles.viewer, theme.viewer]}
          path={path}
          password={password}
          fitPolicy={scale === undefined ? fit : -1}
          page={startPage}
          scale={scale}
          minScale={minZoom}
          maxScale={maxZoom}
          rotation={rotation}
          invertColors={pagesDark}
          accessibilityLabel="Document"
          textSelection
          onChange={onChange}
        />
      ) : (
        <View style={[styles.viewer, theme.viewer]} />
      )}
      {choosing ? (
        <FileChooser
          startFolder={isFilePath(path) ? parentFolder(path) : launch?.workingDirectory || '/'}
          onOpen={openDocument}
          onCancel={() => setChoosing(false)}
        />
      ) : null}
      </View>
    </View>
  );
}

const lightTheme = StyleSheet.create({
  window: {backgroundColor: '#e8e8e8'},
  viewer: {backgroundColor: '#e8e8e8'},
});
const darkTheme = StyleSheet.create({
  window: {backgroundColor: '#1b1d21'},
  viewer: {backgroundColor: '#1b1d21'},
});

// The text fields of the dark toolbar.
const toolbarField = {
  height: 26,
  paddingHorizontal: 6,
  borderRadius: 3,
  borderWidth: 1,
  borderColor: '#59606b',
  backgroundColor: '#1f2228',
  color: '#ffffff',
  fontSize: 14,
};

const styles = StyleSheet.create({
  window: {flex: 1, backgroundColor: '#e8e8e8'},
  // One row on a wide window; on a narrow one the controls that do not fit go to a
  // second row rather than past the window's edge.
  toolbar: {
    flexDirection: 'row',
    flexWrap: 'wrap',
    alignItems: 'center',
    minHeight: 44,
    paddingHorizontal: 8,
    paddingVertical: 7,
    gap: 5,
    backgroundColor: '#2b2f36',
  },
  // What room is left, and never the reason for a second row.
  title: {flexGrow: 1, flexShrink: 1, flexBasis: 0, minWidth: 40, color: '#ffffff',
          fontSize: 15, fontWeight: 'bold'},
  hidden: {display: 'none'},
  findField: {...toolbarField, width: 130},
  findStatus: {color: '#e6e6e6', fontSize: 13, minWidth: 60},
  body: {flex: 1, flexDirection: 'row'},
  outline: {width: 260, flexGrow: 0, backgroundColor: '#f4f4f4', borderRightWidth: 1,
            borderRightColor: '#c8c8c8'},
  outlineRow: {paddingVertical: 5, paddingRight: 8},
  outlineRowPressed: {backgroundColor: '#dde3ec'},
  outlineText: {color: '#1d2430', fontSize: 13},
  outlineTextNowhere: {color: '#8a919c'},
  status: {color: '#e6e6e6', fontSize: 14, minWidth: 70, textAlign: 'center'},
  label: {color: '#e6e6e6', fontSize: 14},
  pageGroup: {
    flexDirection: 'row',
    alignItems: 'center',
    justifyContent: 'center',
    gap: 6,
    minWidth: 96,
  },
  pageField: {...toolbarField, width: 48},
  separator: {width: 12},
  button: {
    paddingHorizontal: 10,
    height: 30,
    justifyContent: 'center',
    borderRadius: 4,
    backgroundColor: '#3d434d',
  },
  buttonPressed: {backgroundColor: '#5a6372'},
  buttonDisabled: {opacity: 0.4},
  buttonText: {color: '#ffffff', fontSize: 14},
  buttonTextDisabled: {color: '#c0c0c0'},
  // Its own background: the window's would show through it, painted for nothing.
  viewer: {flex: 1, backgroundColor: '#e8e8e8'},
  message: {padding: 16, backgroundColor: '#fff3f3'},
  notice: {paddingVertical: 8, paddingHorizontal: 16, backgroundColor: '#eef4ff'},
  noticeText: {color: '#1d2a44', fontSize: 14},
  errorText: {color: '#a00000', fontSize: 14},
  prompt: {
    flexDirection: 'row',
    alignItems: 'center',
    gap: 10,
    padding: 12,
    backgroundColor: '#fff8e0',
  },
  promptText: {flex: 1, color: '#3a3000', fontSize: 14},
  bold: {fontWeight: 'bold'},
  passwordField: {
    width: 220,
    height: 30,
    paddingHorizontal: 8,
    borderRadius: 3,
    borderWidth: 1,
    borderColor: '#a89c70',
    backgroundColor: '#ffffff',
    color: '#000000',
    fontSize: 14,
  },
});

AppRegistry.registerComponent('Quillet', () => Quillet);

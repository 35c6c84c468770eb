// Quillet's default application: a PDF viewer with a toolbar. It opens the document
// named by the launch arguments, or the sample document that ships with the application.
import React, {useCallback, useRef, useState} from 'react';
import {
  AppRegistry,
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
} from 'react-native';
import {documentLocation, documentName} from './documentLocation';

const Vellum = requireNativeComponent('Vellum');

const zoomStep = 1.25;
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
function PageField({page, pages, onGo}) {
  const field = useRef(null);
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

function Quillet() {
  const launch = NativeModules.QuilletLaunch;
  const [path] = useState(() =>
    documentLocation(launch?.arguments, launch?.workingDirectory, sampleDocument),
  );
  const viewer = useRef(null);
  const [page, setPage] = useState(0);
  const [pages, setPages] = useState(0);
  const [scale, setScale] = useState(undefined);
  // Unknown until the viewer reports a zoom: the first layout fits the page's width.
  const [shownScale, setShownScale] = useState(null);
  const [error, setError] = useState(null);
  // A new key reloads the viewer with every setting (fitting the width again): an update
  // holding only what changed would reload without the path.
  const [generation, setGeneration] = useState(0);
  const [password, setPassword] = useState(undefined);
  const [outline, setOutline] = useState([]);
  const [showOutline, setShowOutline] = useState(false);
  const [find, setFind] = useState(null);
  const findField = useRef(null);

  const command = (name, args) => {
    if (viewer.current) {
      UIManager.dispatchViewManagerCommand(findNodeHandle(viewer.current), name, args);
    }
  };

  const onChange = useCallback((event) => {
    const message = event.nativeEvent.message;
    const [kind, ...fields] = message.split('|');
    if (kind === 'pageChanged') {
      setPage(Number(fields[0]));
      setPages(Number(fields[1]));
    } else if (kind === 'loadComplete') {
      setPages(Number(fields[0]));
      setError(null);
      command('getOutline', []);
    } else if (kind === 'linkPressed') {
      // Only the web and mail: a document's link to anything else is not followed.
      const uri = message.slice('linkPressed|'.length);
      if (/^(https?|mailto):/i.test(uri)) {
        Linking.openURL(uri).catch((e) => console.warn(`cannot open ${uri}: ${e.message}`));
      }
    } else if (kind === 'outline') {
      setOutline(JSON.parse(message.slice('outline|'.length)));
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
  const onKeyDown = ({nativeEvent}) => {
    if (nativeEvent.ctrlKey && nativeEvent.key === 'f') {
      findField.current?.focus();
    } else if (nativeEvent.key === 'F3') {
      stepFind(!nativeEvent.shiftKey);
    }
  };
  const zoom = (factor) => setScale(Math.min(Math.max((shownScale ?? 1) * factor, 0.1), 10));
  const fitWidth = () => {
    setScale(undefined);
    setShownScale(null);
    setGeneration((g) => g + 1);
  };
  const openWithPassword = (typed) => {
    setPassword(typed);
    setError(null);
    setGeneration((g) => g + 1);
  };

  const loaded = pages > 0;
  return (
    <View style={styles.window} onKeyDown={onKeyDown}>
      <View style={styles.toolbar}>
        <ToolbarButton label="☰" accessibilityLabel="Contents" disabled={outline.length === 0}
                       onPress={() => setShowOutline((shown) => !shown)} />
        <Text style={styles.title} numberOfLines={1}>
          {documentName(path)}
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
            <Text style={styles.label}>page</Text>
            <PageField page={page} pages={pages} onGo={goTo} />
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
          {!loaded ? ' ' : shownScale === null ? 'fit width' : `${Math.round(shownScale * 100)}%`}
        </Text>
        <ToolbarButton label="+" accessibilityLabel="Zoom in" disabled={!loaded}
                       onPress={() => zoom(zoomStep)} />
        <ToolbarButton label="Fit width" disabled={!loaded} onPress={fitWidth} />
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
      <View style={styles.body}>
      {showOutline && outline.length > 0 ? <OutlinePanel outline={outline} onGo={goTo} /> : null}
      <Vellum
        key={`viewer-${generation}`}
        ref={viewer}
        style={styles.viewer}
        path={path}
        password={password}
        fitPolicy={0}
        page={generation > 0 && page > 0 ? page : undefined}
        scale={scale}
        accessibilityLabel="Document"
        textSelection
        onChange={onChange}
      />
      </View>
    </View>
  );
}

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
  toolbar: {
    flexDirection: 'row',
    alignItems: 'center',
    height: 44,
    paddingHorizontal: 8,
    gap: 6,
    backgroundColor: '#2b2f36',
  },
  title: {flex: 1, color: '#ffffff', fontSize: 15, fontWeight: 'bold'},
  findField: {...toolbarField, width: 180},
  findStatus: {color: '#e6e6e6', fontSize: 13, minWidth: 86},
  body: {flex: 1, flexDirection: 'row'},
  outline: {width: 260, flexGrow: 0, backgroundColor: '#f4f4f4', borderRightWidth: 1,
            borderRightColor: '#c8c8c8'},
  outlineRow: {paddingVertical: 5, paddingRight: 8},
  outlineRowPressed: {backgroundColor: '#dde3ec'},
  outlineText: {color: '#1d2430', fontSize: 13},
  outlineTextNowhere: {color: '#8a919c'},
  status: {color: '#e6e6e6', fontSize: 14, minWidth: 90, textAlign: 'center'},
  label: {color: '#e6e6e6', fontSize: 14},
  pageGroup: {
    flexDirection: 'row',
    alignItems: 'center',
    justifyContent: 'center',
    gap: 6,
    minWidth: 150,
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

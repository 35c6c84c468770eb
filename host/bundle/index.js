// Quillet's default application: a PDF viewer with a toolbar. It opens the document
// named by the launch arguments, or the sample document that ships with the application.
import React, {useCallback, useRef, useState} from 'react';
import {
  AppRegistry,
  NativeModules,
  Pressable,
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

  const onChange = useCallback((event) => {
    const [kind, ...fields] = event.nativeEvent.message.split('|');
    if (kind === 'pageChanged') {
      setPage(Number(fields[0]));
      setPages(Number(fields[1]));
    } else if (kind === 'loadComplete') {
      setPages(Number(fields[0]));
      setError(null);
    } else if (kind === 'scale') {
      setShownScale(Number(fields[0]));
    } else if (kind === 'error') {
      setError(fields.join('|'));
    }
  }, []);

  const goTo = (target) => {
    if (viewer.current && target >= 1 && target <= pages) {
      UIManager.dispatchViewManagerCommand(findNodeHandle(viewer.current), 'setPage', [target]);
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
    <View style={styles.window}>
      <View style={styles.toolbar}>
        <Text style={styles.title} numberOfLines={1}>
          {documentName(path)}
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
        onChange={onChange}
      />
    </View>
  );
}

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
  status: {color: '#e6e6e6', fontSize: 14, minWidth: 90, textAlign: 'center'},
  label: {color: '#e6e6e6', fontSize: 14},
  pageGroup: {
    flexDirection: 'row',
    alignItems: 'center',
    justifyContent: 'center',
    gap: 6,
    minWidth: 150,
  },
  pageField: {
    width: 48,
    height: 26,
    paddingHorizontal: 6,
    borderRadius: 3,
    borderWidth: 1,
    borderColor: '#59606b',
    backgroundColor: '#1f2228',
    color: '#ffffff',
    fontSize: 14,
  },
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

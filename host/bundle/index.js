// Quillet's default application: a PDF viewer with a toolbar. It opens the document
// named by the launch arguments.
import React, {useCallback, useRef, useState} from 'react';
import {
  AppRegistry,
  NativeModules,
  Pressable,
  StyleSheet,
  Text,
  UIManager,
  View,
  findNodeHandle,
  requireNativeComponent,
} from 'react-native';

const Vellum = requireNativeComponent('Vellum');

const zoomStep = 1.25;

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

function documentName(path) {
  const name = path.split(/[\\/]/).pop();
  return name || 'No document';
}

function Quillet() {
  const path = NativeModules.QuilletLaunch?.arguments ?? '';
  const viewer = useRef(null);
  const [page, setPage] = useState(0);
  const [pages, setPages] = useState(0);
  const [scale, setScale] = useState(undefined);
  // Unknown until the viewer reports a zoom: the first layout fits the page's width.
  const [shownScale, setShownScale] = useState(null);
  const [error, setError] = useState(null);
  // A new key reloads the viewer with every setting (fitting the width again).
  const [generation, setGeneration] = useState(0);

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

  const loaded = pages > 0;
  return (
    <View style={styles.window}>
      <View style={styles.toolbar}>
        <Text style={styles.title} numberOfLines={1}>
          {documentName(path)}
        </Text>
        <ToolbarButton label="◀" accessibilityLabel="Previous page" disabled={!loaded || page <= 1}
                       onPress={() => goTo(page - 1)} />
        <Text style={styles.status} accessibilityLabel="Page">
          {loaded ? `page ${page} of ${pages}` : ' '}
        </Text>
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
      {error ? (
        <View style={styles.message}>
          <Text style={styles.errorText} accessibilityLabel="Error">
            {`Cannot open ${documentName(path)}: ${error}`}
          </Text>
        </View>
      ) : null}
      {path ? (
        <Vellum
          key={generation}
          ref={viewer}
          style={styles.viewer}
          path={path}
          fitPolicy={0}
          page={generation > 0 ? page : undefined}
          scale={scale}
          accessibilityLabel="Document"
          onChange={onChange}
        />
      ) : (
        <View style={styles.message}>
          <Text style={styles.hint}>Start quillet with a PDF file: quillet FILE.pdf</Text>
        </View>
      )}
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
  viewer: {flex: 1},
  message: {padding: 16, backgroundColor: '#fff3f3'},
  errorText: {color: '#a00000', fontSize: 14},
  hint: {color: '#404040', fontSize: 14},
});

AppRegistry.registerComponent('Quillet', () => Quillet);

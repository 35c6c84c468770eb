// The device's APIs: Dimensions following the window, AppState, an Animated fade, a
// WebSocket to a port where nothing listens, the clipboard, and what Linking can open.
import React, {useEffect, useRef, useState} from 'react';
import {
  Animated,
  AppRegistry,
  AppState,
  Clipboard,
  Dimensions,
  Linking,
  StyleSheet,
  Text,
  View,
} from 'react-native';

function Device() {
  const [window, setWindow] = useState(Dimensions.get('window'));
  const [faded, setFaded] = useState(false);
  const [socket, setSocket] = useState('connecting');
  const [clipboard, setClipboard] = useState('unread');
  const [links, setLinks] = useState('unasked');
  const opacity = useRef(new Animated.Value(0)).current;

  useEffect(() => {
    const subscription = Dimensions.addEventListener('change', (e) => setWindow(e.window));
    Animated.timing(opacity, {toValue: 1, duration: 300, useNativeDriver: true}).start(() =>
      setFaded(true),
    );
    const ws = new WebSocket('ws://localhost:9');
    ws.onerror = () => setSocket('failed');
    ws.onclose = (e) => setSocket((state) => `${state}, closed ${e.code}`);
    Clipboard.setString('copied text');
    Clipboard.getString().then(setClipboard);
    Promise.all([Linking.canOpenURL('https://example.org'), Linking.canOpenURL('file:///etc/passwd')])
      .then(([web, file]) => setLinks(`web ${web}, file ${file}`));
    return () => subscription.remove();
  }, [opacity]);

  return (
    <View style={styles.screen}>
      <Text accessibilityLabel={`Window ${window.width}x${window.height}`}>
        {window.width} × {window.height}
      </Text>
      <Text accessibilityLabel={`State ${AppState.currentState}`}>{AppState.currentState}</Text>
      <Animated.View style={[styles.box, {opacity}]} accessibilityLabel="Box" />
      <Text accessibilityLabel={faded ? 'Faded in' : 'Fading'}>{faded ? 'done' : '…'}</Text>
      <Text accessibilityLabel={`Socket ${socket}`}>{socket}</Text>
      <Text accessibilityLabel={`Clipboard ${clipboard}`}>{clipboard}</Text>
      <Text accessibilityLabel={`Links ${links}`}>{links}</Text>
    </View>
  );
}

const styles = StyleSheet.create({
  screen: {flex: 1, padding: 20, gap: 10},
  box: {width: 100, height: 100, backgroundColor: '#ff0000'},
});

AppRegistry.registerComponent('Quillet', () => Device);

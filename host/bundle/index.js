// The application's script: a PDF viewer filling the window, on the document named by
// the launch arguments.
import React, {useState} from 'react';
import {AppRegistry, NativeModules, requireNativeComponent, StyleSheet} from 'react-native';

const Vellum = requireNativeComponent('Vellum');

function Quillet() {
  const path = NativeModules.QuilletLaunch?.arguments ?? '';
  const [, setLastMessage] = useState('');
  return (
    <Vellum
      style={styles.viewer}
      path={path}
      accessibilityLabel="Document"
      onChange={(event) => setLastMessage(event.nativeEvent.message)}
    />
  );
}

const styles = StyleSheet.create({
  viewer: {flex: 1, backgroundColor: '#e8e8e8'},
});

AppRegistry.registerComponent('Quillet', () => Quillet);

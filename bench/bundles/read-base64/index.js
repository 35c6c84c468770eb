// The file benchmark's app: the file the launch argument names, read whole as base64 by
// react-native-fs. Prints "read ms=... length=...".
import React, {useEffect} from 'react';
import {AppRegistry, NativeModules, Text} from 'react-native';
import RNFS from 'react-native-fs';

const path = (NativeModules.QuilletLaunch?.arguments ?? '').trim();

function App() {
  useEffect(() => {
    (async () => {
      const start = performance.now();
      const text = await RNFS.readFile(path, 'base64');
      console.log(`read ms=${performance.now() - start} length=${text.length}`);
    })();
  }, []);
  return <Text>Reading</Text>;
}

AppRegistry.registerComponent('Quillet', () => App);

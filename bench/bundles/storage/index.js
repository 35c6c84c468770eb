// The storage benchmark's app: 10,000 keys set, each by a multiSet of its own (all asked at
// once, as an app that does not wait between them), then all read back by one multiGet.
// Prints "storage set_ms=... get_ms=... got=...".
import React, {useEffect} from 'react';
import {AppRegistry, Text} from 'react-native';
import AsyncStorage from '@react-native-async-storage/async-storage';

const count = 10000;

function App() {
  useEffect(() => {
    (async () => {
      await AsyncStorage.clear();
      const keys = Array.from({length: count}, (_, i) => `key-${i}`);
      const start = performance.now();
      await Promise.all(keys.map((key, i) => AsyncStorage.multiSet([[key, `value ${i}`]])));
      const set = performance.now();
      const values = await AsyncStorage.multiGet(keys);
      const got = performance.now();
      console.log(`storage set_ms=${set - start} get_ms=${got - set} got=${values.filter(([, v]) => v).length}`);
    })();
  }, []);
  return <Text>Storing</Text>;
}

AppRegistry.registerComponent('Quillet', () => App);

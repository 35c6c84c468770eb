// @react-native-async-storage/async-storage as its README uses it: a visit counter that
// survives a restart, a merged profile, several keys at once, the keys listed, a value
// that is not a string refused, calls made without waiting, and everything cleared. Each
// result is shown and printed as "storage WHAT=RESULT".
import React, {useEffect, useState} from 'react';
import {AppRegistry, Button, ScrollView, Text} from 'react-native';
import AsyncStorage from '@react-native-async-storage/async-storage';

function App() {
  const [shown, setShown] = useState({});
  const note = (what, result) => {
    console.log(`storage ${what}=${result}`);
    setShown((before) => ({...before, [what]: result}));
  };
  useEffect(() => {
    (async () => {
      const visits = Number((await AsyncStorage.getItem('visits')) ?? '0') + 1;
      await AsyncStorage.setItem('visits', String(visits));
      note('visits', visits);
    })();
  }, []);
  const merge = async () => {
    await AsyncStorage.setItem('profile', JSON.stringify({name: 'Ada', prefs: {theme: 'dark'}}));
    await AsyncStorage.mergeItem('profile', JSON.stringify({prefs: {size: 2}}));
    note('profile', await AsyncStorage.getItem('profile'));
  };
  const many = async () => {
    await AsyncStorage.multiSet([['a', '1'], ['b', '2']]);
    const values = await AsyncStorage.multiGet(['a', 'b', 'c']);
    note('many', values.map(([key, value]) => `${key}:${value}`).join(' '));
  };
  const keys = async () => note('keys', [...(await AsyncStorage.getAllKeys())].sort().join(',') || '(none)');
  const bad = async () => {
    try {
      await AsyncStorage.setItem('bad', {not: 'a string'});
      note('bad', 'stored');
    } catch (error) {
      note('bad', error.message);
    }
  };
  // A large write, for a crash to catch half way.
  const writeMany = async () => {
    const pairs = Array.from({length: 20000}, (_, i) => [`many-${i}`, 'x'.repeat(100)]);
    console.log('storage writing=20000');
    await AsyncStorage.multiSet(pairs);
    note('written', pairs.length);
  };
  // Asked at once behind a long write, so that the changes are written together: each
  // still sees what was asked before it and nothing after, and a merge that fails takes
  // nothing else with it.
  const together = async () => {
    const asked = [
      AsyncStorage.multiSet(Array.from({length: 5000}, (_, i) => [`busy-${i}`, 'x'])),
      AsyncStorage.setItem('order', '1'),
      AsyncStorage.setItem('plain', 'text'),
      AsyncStorage.getItem('order'),
      AsyncStorage.setItem('order', '2'),
      AsyncStorage.mergeItem('plain', JSON.stringify({a: 1})).then(
        () => 'merged',
        (error) => error.message,
      ),
      AsyncStorage.setItem('after', 'ok'),
      AsyncStorage.getItem('order'),
      AsyncStorage.getItem('after'),
    ];
    const [, , , between, , merge, , last, after] = await Promise.all(asked);
    note('together', `between:${between} last:${last} merge:${merge} after:${after}`);
  };
  const count = async () => note('count', (await AsyncStorage.getAllKeys()).length);
  const clear = async () => {
    await AsyncStorage.clear();
    await keys();
  };
  return (
    <ScrollView contentContainerStyle={{padding: 20, gap: 8}}>
      <Button title="Merge" onPress={merge} />
      <Button title="Many" onPress={many} />
      <Button title="Keys" onPress={keys} />
      <Button title="Bad value" onPress={bad} />
      <Button title="Together" onPress={together} />
      <Button title="Clear" onPress={clear} />
      <Button title="Write many" onPress={writeMany} />
      <Button title="Count" onPress={count} />
      {Object.entries(shown).map(([what, result]) => (
        <Text key={what}>
          {what}: {String(result)}
        </Text>
      ))}
    </ScrollView>
  );
}

AppRegistry.registerComponent('Quillet', () => App);

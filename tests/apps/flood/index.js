// An app that keeps the native side busy without pause, as an animation driven through
// setNativeProps does: on every turn of a zero-delay timer, each of 2,400 cells gets a new
// colour. A button over them must still be heard at once; it logs the wall-clock time
// of each press.
import React, {useEffect, useRef, useState} from 'react';
import {AppRegistry, Pressable, StyleSheet, Text, View} from 'react-native';

const cells = Array.from({length: 2400}, (_, i) => i);

function Flood() {
  const refs = useRef([]);
  const [presses, setPresses] = useState(0);

  useEffect(() => {
    let turn = 0;
    let timer;
    const next = () => {
      turn += 1;
      refs.current.forEach((cell, i) =>
        cell?.setNativeProps({style: {backgroundColor: (turn + i) % 2 ? '#ccddee' : '#eeddcc'}}),
      );
      timer = setTimeout(next, 0);
    };
    next();
    return () => clearTimeout(timer);
  }, []);

  return (
    <View style={styles.screen}>
      <View style={styles.grid}>
        {cells.map((i) => (
          <View key={i} ref={(cell) => (refs.current[i] = cell)} style={styles.cell} />
        ))}
      </View>
      <Pressable
        style={styles.button}
        accessibilityLabel={`Pressed ${presses}`}
        onPress={() => {
          console.log(`pressed at ${Date.now()}`);
          setPresses((p) => p + 1);
        }}>
        <Text>Press me</Text>
      </Pressable>
    </View>
  );
}

const styles = StyleSheet.create({
  screen: {flex: 1},
  grid: {flexDirection: 'row', flexWrap: 'wrap'},
  cell: {width: 20, height: 12},
  button: {
    position: 'absolute',
    left: 0,
    top: 0,
    width: 200,
    height: 100,
    backgroundColor: '#48c',
    alignItems: 'center',
    justifyContent: 'center',
  },
});

AppRegistry.registerComponent('Quillet', () => Flood);

// A counter, as React Native's documentation writes one: a Button, a TouchableOpacity and a
// timer, in a SafeAreaView under a StatusBar (nothing to keep clear of, on a desktop). What
// it shows is named for the tests (accessibilityLabel).
import React, {useEffect, useState} from 'react';
import {
  AppRegistry,
  Button,
  SafeAreaView,
  StatusBar,
  StyleSheet,
  Text,
  TouchableOpacity,
  View,
} from 'react-native';

function Counter() {
  const [count, setCount] = useState(0);
  const [seconds, setSeconds] = useState(0);

  useEffect(() => {
    const timer = setInterval(() => setSeconds((s) => s + 1), 100);
    return () => clearInterval(timer);
  }, []);

  return (
    <SafeAreaView style={styles.screen}>
      <StatusBar barStyle="dark-content" />
      <View style={styles.container}>
        <Text style={styles.count} accessibilityLabel={`Count ${count}`}>
          You pressed {count} times
        </Text>
        <Text accessibilityLabel={seconds >= 3 ? 'Ticked three times' : 'Ticking'}>
          {seconds} ticks
        </Text>
        <Button
          title="Increment"
          accessibilityLabel="Increment"
          onPress={() => setCount(count + 1)}
        />
        <TouchableOpacity
          style={styles.reset}
          accessibilityLabel="Reset"
          onPress={() => setCount(0)}>
          <Text style={styles.resetText}>Reset</Text>
        </TouchableOpacity>
      </View>
    </SafeAreaView>
  );
}

const styles = StyleSheet.create({
  screen: {flex: 1},
  container: {flex: 1, alignItems: 'center', justifyContent: 'center', gap: 16},
  count: {fontSize: 24},
  reset: {paddingHorizontal: 20, paddingVertical: 10, backgroundColor: '#2d6cdf', borderRadius: 6},
  resetText: {color: 'white', fontWeight: 'bold'},
});

AppRegistry.registerComponent('Quillet', () => Counter);

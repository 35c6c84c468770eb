// @react-native-community/progress-view as its README uses it: a bar in the app's colours
// that a button advances, and an indeterminate one.
import React, {useState} from 'react';
import {AppRegistry, Button, Text, View} from 'react-native';
import {ProgressView} from '@react-native-community/progress-view';

function App() {
  const [progress, setProgress] = useState(0.25);
  return (
    <View style={{padding: 20, gap: 12}}>
      <ProgressView
        accessibilityLabel="Upload"
        progressTintColor="#ff8800"
        trackTintColor="#0000ff"
        progress={progress}
        style={{width: 400, height: 10}}
      />
      <Button title="Advance" onPress={() => setProgress((value) => Math.min(1, value + 0.25))} />
      <Text accessibilityLabel={`At ${progress}`}>At {progress}</Text>
      <ProgressView accessibilityLabel="Waiting" isIndeterminate style={{width: 400}} />
    </View>
  );
}

AppRegistry.registerComponent('Quillet', () => App);

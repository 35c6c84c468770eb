// react-native-file-viewer as its README uses it: open a file with the application the
// desktop has for it; a missing one is a rejected promise. The files come as the launch
// arguments; each outcome is shown and printed as "opened PATH" or "failed MESSAGE".
import React, {useState} from 'react';
import {AppRegistry, Button, NativeModules, Text, View} from 'react-native';
import FileViewer from 'react-native-file-viewer';

const [present, missing] = (NativeModules.QuilletLaunch?.arguments ?? '').split(' ');

function App() {
  const [outcome, setOutcome] = useState('nothing yet');
  const open = (path) =>
    FileViewer.open(path)
      .then(() => {
        console.log(`opened ${path}`);
        setOutcome(`opened ${path}`);
      })
      .catch((error) => {
        console.log(`failed ${error.message}`);
        setOutcome(`failed ${error.message}`);
      });
  return (
    <View style={{padding: 20, gap: 10}}>
      <Button title="Open the report" onPress={() => open(present)} />
      <Button title="Open what is gone" onPress={() => open(missing)} />
      <Text accessibilityLabel={outcome}>{outcome}</Text>
    </View>
  );
}

AppRegistry.registerComponent('Quillet', () => App);

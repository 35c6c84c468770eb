// Alert as apps use it: a question with a cancel and a destructive button, a prompt for
// text, and a plain notice that Escape dismisses.
import React, {useState} from 'react';
import {Alert, AppRegistry, Button, StyleSheet, Text, View} from 'react-native';

function App() {
  const [heard, setHeard] = useState('nothing');
  const ask = () =>
    Alert.alert('Delete the file?', 'It cannot be undone.', [
      {text: 'Cancel', style: 'cancel', onPress: () => setHeard('Cancel')},
      {text: 'Delete', style: 'destructive', onPress: () => setHeard('Delete')},
    ]);
  const prompt = () => Alert.prompt('Your name', 'Who is there?', (name) => setHeard(`Hello ${name}`));
  const notice = () =>
    Alert.alert('Saved', undefined, undefined, {onDismiss: () => setHeard('dismissed')});
  return (
    <View style={styles.screen}>
      <Button title="Ask" onPress={ask} />
      <Button title="Prompt" onPress={prompt} />
      <Button title="Notice" onPress={notice} />
      <Text accessibilityLabel={`Heard ${heard}`}>Heard {heard}</Text>
    </View>
  );
}

const styles = StyleSheet.create({screen: {flex: 1, padding: 40, gap: 10, backgroundColor: '#ffffff'}});

AppRegistry.registerComponent('Quillet', () => App);

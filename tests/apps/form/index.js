// A form: text inputs (a length limit, a field that cannot be edited, a multiline note), a
// Switch, and a button that dismisses the keyboard.
import React, {useState} from 'react';
import {
  AppRegistry,
  Button,
  Keyboard,
  KeyboardAvoidingView,
  StyleSheet,
  Switch,
  Text,
  TextInput,
  View,
} from 'react-native';

function Form() {
  const [name, setName] = useState('');
  const [notes, setNotes] = useState('');
  const [subscribed, setSubscribed] = useState(false);
  const [focused, setFocused] = useState('none');
  return (
    <KeyboardAvoidingView behavior="padding" style={styles.form}>
      <TextInput
        style={styles.field}
        accessibilityLabel="Name"
        placeholder="Name (5 letters at most)"
        maxLength={5}
        value={name}
        onChangeText={setName}
        onFocus={() => setFocused('name')}
        onBlur={() => setFocused('none')}
      />
      <Text accessibilityLabel={`Name is ${name}`}>{name}</Text>
      <TextInput
        style={styles.field}
        accessibilityLabel="Fixed"
        editable={false}
        value="cannot change"
      />
      <TextInput
        style={[styles.field, styles.notes]}
        accessibilityLabel="Notes"
        multiline
        value={notes}
        onChangeText={setNotes}
      />
      <Text accessibilityLabel={`Notes are ${JSON.stringify(notes)}`}>{notes}</Text>
      <View style={styles.row}>
        <Text>Subscribe</Text>
        <Switch accessibilityLabel="Subscribe" value={subscribed} onValueChange={setSubscribed} />
      </View>
      <Text accessibilityLabel={subscribed ? 'Subscribed' : 'Not subscribed'}>
        {subscribed ? 'You will hear from us' : 'No news'}
      </Text>
      <Text accessibilityLabel={`Focused ${focused}`}>{focused}</Text>
      <Button title="Done" onPress={() => Keyboard.dismiss()} />
    </KeyboardAvoidingView>
  );
}

const styles = StyleSheet.create({
  form: {flex: 1, padding: 20, gap: 10},
  field: {borderWidth: 1, borderColor: '#999', padding: 6, fontSize: 16},
  notes: {height: 80, textAlignVertical: 'top'},
  row: {flexDirection: 'row', alignItems: 'center', gap: 12},
});

AppRegistry.registerComponent('Quillet', () => Form);

// @react-native-picker/picker as its README uses it: a controlled Picker of languages with a
// placeholder, one item in its own colour, a second Picker that is disabled, and one with no
// items. Each choice is printed as "picked VALUE INDEX".
import React, {useState} from 'react';
import {AppRegistry, Text, View} from 'react-native';
import {Picker} from '@react-native-picker/picker';

function App() {
  const [language, setLanguage] = useState();
  return (
    <View style={{padding: 20, gap: 12}}>
      <Picker
        accessibilityLabel="Language"
        selectedValue={language}
        placeholder="Choose a language"
        onValueChange={(value, index) => {
          console.log(`picked ${value} ${index}`);
          setLanguage(value);
        }}
        style={{width: 220}}>
        <Picker.Item label="Java" value="java" />
        <Picker.Item label="JavaScript" value="js" color="#cc0000" />
        <Picker.Item label="Rust" value="rust" />
      </Picker>
      <Text accessibilityLabel={`Chosen ${language ?? 'nothing'}`}>Chosen {language ?? 'nothing'}</Text>
      <Picker accessibilityLabel="Fixed" enabled={false} selectedValue="one" style={{width: 220}}>
        <Picker.Item label="One" value="one" />
        <Picker.Item label="Two" value="two" />
      </Picker>
      <Picker accessibilityLabel="Empty" placeholder="Nothing to choose" style={{width: 220}} />
    </View>
  );
}

AppRegistry.registerComponent('Quillet', () => App);

// @react-native-community/datetimepicker as its README uses it on Windows: a date picker
// within a range, weeks from Monday, in the long format, and a 24-hour time picker in steps
// of a quarter of an hour, both on the same controlled value. Each change is printed as
// "date ISO" or "time ISO".
import React, {useState} from 'react';
import {AppRegistry, Text, View} from 'react-native';
import DateTimePicker from '@react-native-community/datetimepicker';

function App() {
  const [value, setValue] = useState(new Date(Date.UTC(2027, 0, 15, 9, 30)));
  const changed = (what) => (event, date) => {
    console.log(`${what} ${date.toISOString()}`);
    setValue(date);
  };
  return (
    <View style={{padding: 20, gap: 12, alignItems: 'flex-start'}}>
      <DateTimePicker
        accessibilityLabel="Day"
        value={value}
        mode="date"
        timeZoneOffsetInSeconds={0}
        minimumDate={new Date(Date.UTC(2027, 0, 5))}
        maximumDate={new Date(Date.UTC(2027, 1, 20))}
        firstDayOfWeek={1}
        dateFormat="longdate"
        style={{width: 260}}
        onValueChange={changed('date')}
      />
      <DateTimePicker value={value} mode="time" is24Hour minuteInterval={15} onValueChange={changed('time')} />
      <Text accessibilityLabel={`Value ${value.toISOString()}`}>{value.toISOString()}</Text>
    </View>
  );
}

AppRegistry.registerComponent('Quillet', () => App);

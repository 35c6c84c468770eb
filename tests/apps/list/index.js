// A FlatList of 10,000 rows that says when its end is reached.
import React, {useState} from 'react';
import {AppRegistry, FlatList, StyleSheet, Text, View} from 'react-native';

const rows = Array.from({length: 10000}, (_, i) => ({key: String(i), title: `Row ${i}`}));

function List() {
  const [ends, setEnds] = useState(0);
  return (
    <View style={styles.screen}>
      <Text style={styles.header} accessibilityLabel={`End reached ${ends} times`}>
        {rows.length} rows
      </Text>
      <FlatList
        accessibilityLabel="Rows"
        data={rows}
        renderItem={({item}) => (
          <View style={styles.row} accessibilityLabel={item.title}>
            <Text>{item.title}</Text>
          </View>
        )}
        getItemLayout={(_, index) => ({length: 40, offset: 40 * index, index})}
        onEndReached={() => setEnds((n) => n + 1)}
        onEndReachedThreshold={0.5}
      />
    </View>
  );
}

const styles = StyleSheet.create({
  screen: {flex: 1},
  header: {padding: 8, fontWeight: 'bold'},
  row: {height: 40, justifyContent: 'center', paddingHorizontal: 12, borderBottomWidth: 1,
        borderBottomColor: '#ddd'},
});

AppRegistry.registerComponent('Quillet', () => List);

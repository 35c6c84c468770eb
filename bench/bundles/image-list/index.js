// The image benchmark's app: a FlatList of the PNG files the launch argument's folder holds
// (image-0.png, image-1.png, ...; their count the second argument), one a row.
import React from 'react';
import {AppRegistry, FlatList, Image, NativeModules} from 'react-native';

const [folder, count] = (NativeModules.QuilletLaunch?.arguments ?? '').split(' ');
const items = Array.from({length: Number(count)}, (_, i) => ({key: String(i), uri: `file://${folder}/image-${i}.png`}));

function App() {
  return (
    <FlatList
      data={items}
      renderItem={({item}) => (
        <Image accessibilityLabel={`Image ${item.key}`} source={{uri: item.uri}} style={{width: 400, height: 300, margin: 10}} />
      )}
    />
  );
}

AppRegistry.registerComponent('Quillet', () => App);

// Images as apps show them: a bundled asset in each resize mode, tinted and with rounded
// corners; a file, a download with progress, a data: address; failures reported through
// onError; Image.getSize, prefetch and queryCache. The server's address and a JPEG file's
// path come as the launch arguments.
import React, {useEffect, useState} from 'react';
import {AppRegistry, Image, NativeModules, StyleSheet, Text, View} from 'react-native';

const [base, jpeg, broken] = (NativeModules.QuilletLaunch?.arguments ?? '').split(' ');
const halves = require('./assets/halves.png');
const green =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAYAAABytg0kAAAAFElEQVQI12Nk+M/wn4GBgYGJAQoAHhgCAsftodoAAAAASUVORK5CYII=';

function Images() {
  const [notes, setNotes] = useState({});
  const note = (key, value) => setNotes((shown) => ({...shown, [key]: value}));
  const loaded = (key) => (event) => {
    const {width, height} = event.nativeEvent.source;
    note(key, `${width}x${height}`);
  };
  const [progress, setProgress] = useState(0);
  useEffect(() => {
    Image.getSize(`${base}/remote.png`, (width, height) => note('size', `${width}x${height}`));
    Image.prefetch(`${base}/prefetched.png`).then(
      (done) => Image.queryCache([`${base}/prefetched.png`, `${base}/never.png`]).then(
        (kept) => note('cache', `${done} ${Object.keys(kept).length} ${Object.values(kept)[0]}`),
      ),
    );
  }, []);
  return (
    <View style={styles.screen}>
      <Image source={halves} resizeMode="stretch" style={[at(0, 0), {width: 80, height: 40}]} onLoad={loaded('asset')} />
      <Image source={halves} resizeMode="contain" style={[at(100, 0), styles.square]} />
      <Image source={halves} resizeMode="cover" style={[at(200, 0), styles.square]} />
      <Image source={halves} resizeMode="center" style={[at(300, 0), styles.square]} />
      <Image source={halves} resizeMode="repeat" style={[at(400, 0), {width: 40, height: 20}]} />
      <Image source={halves} resizeMode="stretch" tintColor="#00ff00" style={[at(500, 0), {width: 40, height: 20}]} />
      <Image source={halves} style={[at(600, 0), styles.square, {borderRadius: 40, backgroundColor: undefined}]} />
      <Image source={{uri: `file://${jpeg}`}} style={[at(0, 100), {width: 40, height: 20}]} onLoad={loaded('file')} />
      <Image
        source={{uri: `${base}/remote.png`}}
        resizeMode="stretch"
        style={[at(100, 100), {width: 40, height: 20}]}
        onLoadStart={() => note('started', 'yes')}
        onProgress={() => setProgress((count) => count + 1)}
        onLoad={loaded('remote')}
        onLoadEnd={() => note('ended', 'yes')}
      />
      <Image source={{uri: green}} style={[at(200, 100), {width: 20, height: 20}]} onLoad={loaded('data')} />
      <Image
        source={{uri: `${base}/missing.png`}}
        style={[at(300, 100), {width: 20, height: 20}]}
        onError={(event) => note('missing', event.nativeEvent.error)}
      />
      <Image
        source={{uri: `file://${broken}`}}
        style={[at(400, 100), {width: 20, height: 20}]}
        onError={(event) => note('broken', event.nativeEvent.error)}
      />
      <View style={styles.notes}>
        {Object.entries({...notes, progress: progress > 0 ? 'seen' : 'none'}).map(([key, value]) => (
          <Text key={key} accessibilityLabel={`${key}: ${value}`}>
            {key}: {value}
          </Text>
        ))}
      </View>
    </View>
  );
}

// Placed by hand, on yellow: what each mode leaves uncovered shows.
const at = (left, top) => ({position: 'absolute', left, top, backgroundColor: '#ffff00'});

const styles = StyleSheet.create({
  screen: {flex: 1, backgroundColor: '#ffffff'},
  square: {width: 80, height: 80},
  notes: {position: 'absolute', left: 0, top: 300},
});

AppRegistry.registerComponent('Quillet', () => Images);

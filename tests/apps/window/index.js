// The application's window as its script sees it through QuilletWindow and Appearance: the
// size its layout is given, full screen, the title (and a title that is no text), the files
// dropped on it, closing it, and the desktop's colour scheme. What it shows is named for the
// tests (accessibilityLabel), and what it hears is printed, for the tests that watch a real
// window from outside.
import React, {useEffect, useState} from 'react';
import {
  AppRegistry,
  Appearance,
  NativeEventEmitter,
  NativeModules,
  Pressable,
  StyleSheet,
  Text,
  View,
} from 'react-native';

const {QuilletWindow} = NativeModules;

function Button({label, onPress}) {
  return (
    <Pressable accessibilityLabel={label} onPress={onPress} style={styles.button}>
      <Text>{label}</Text>
    </Pressable>
  );
}

function Window() {
  const [size, setSize] = useState('unknown');
  const [fullScreen, setFullScreen] = useState(false);
  const [dropped, setDropped] = useState([]);

  useEffect(() => {
    const subscription = new NativeEventEmitter(QuilletWindow).addListener(
      'quilletFileDropped',
      ({path}) => {
        console.log(`dropped ${path}`);
        setDropped((paths) => [...paths, path]);
      },
    );
    return () => subscription.remove();
  }, []);

  const toggle = () => {
    QuilletWindow.setFullScreen(!fullScreen);
    QuilletWindow.isFullScreen().then((on) => {
      console.log(`full screen ${on}`);
      setFullScreen(on);
    });
  };
  const onLayout = (event) => {
    const {width, height} = event.nativeEvent.layout;
    console.log(`layout ${width}x${height}`);
    setSize(`${width}x${height}`);
  };

  return (
    <View style={styles.area} accessibilityLabel={`Area ${size}`} onLayout={onLayout}>
      <Button label={`Full screen ${fullScreen}`} onPress={toggle} />
      <Button
        label="Rename"
        onPress={() => QuilletWindow.setTitle('Renamed \u2014 Quillet \u2713')}
      />
      <Button label="Close" onPress={() => QuilletWindow.close()} />
      <Button label="Misname" onPress={() => QuilletWindow.setTitle(42)} />
      <Text accessibilityLabel={`Scheme ${Appearance.getColorScheme()}`}>
        {Appearance.getColorScheme()}
      </Text>
      {dropped.map((path, i) => (
        <Text key={i} accessibilityLabel={`Dropped ${i + 1} ${path}`}>
          {path}
        </Text>
      ))}
    </View>
  );
}

const styles = StyleSheet.create({
  // Edged in red, so that a picture of the window shows where its layout ends.
  area: {
    flex: 1,
    padding: 12,
    gap: 8,
    borderWidth: 4,
    borderColor: '#ff0000',
    backgroundColor: '#ffffff',
  },
  button: {width: 180, padding: 8, backgroundColor: '#dddddd'},
});

AppRegistry.registerComponent('Quillet', () => Window);

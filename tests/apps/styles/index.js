// Styles as React Native documents them, each box at a known place so that the tests can
// look at its pixels: transforms, zIndex, overflow, display, aspectRatio and per-side
// borders.
import React from 'react';
import {AppRegistry, StyleSheet, View} from 'react-native';

function Styles() {
  return (
    <View style={styles.canvas}>
      <View style={[styles.box, {left: 20, top: 20, backgroundColor: '#ff0000'},
                    {transform: [{translateX: 100}]}]} />
      <View style={[styles.box, {left: 20, top: 100, backgroundColor: '#00ff00'},
                    {transform: [{scale: 2}]}]} />
      <View style={[styles.box, {left: 300, top: 20, backgroundColor: '#0000ff'},
                    {transform: [{rotate: '45deg'}]}]} />
      <View style={[styles.square, {left: 20, top: 200, backgroundColor: '#ff0000', zIndex: 2}]} />
      <View style={[styles.square, {left: 50, top: 230, backgroundColor: '#0000ff', zIndex: 1}]} />
      <View style={[styles.square, {left: 200, top: 200, overflow: 'hidden'}]}>
        <View style={{width: 120, height: 120, backgroundColor: '#ffff00'}} />
      </View>
      <View style={[styles.box, {left: 400, top: 20, backgroundColor: '#000000', display: 'none'}]} />
      <View style={{position: 'absolute', left: 400, top: 100, width: 100, aspectRatio: 2,
                    backgroundColor: '#ff00ff'}} />
      <View style={[styles.square, {left: 400, top: 200, backgroundColor: '#ffffff',
                    borderLeftWidth: 10, borderLeftColor: '#ff0000',
                    borderTopWidth: 10, borderTopColor: '#00ff00'}]} />
    </View>
  );
}

const styles = StyleSheet.create({
  canvas: {flex: 1, backgroundColor: '#ffffff'},
  box: {position: 'absolute', width: 40, height: 40},
  square: {position: 'absolute', width: 60, height: 60},
});

AppRegistry.registerComponent('Quillet', () => Styles);

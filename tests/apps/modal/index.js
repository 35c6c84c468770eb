// A Modal as apps use one: opened by a button from deep in the tree, it lies over the whole
// window, dims what is below and keeps its taps; its own button or Escape closes it.
import React, {useState} from 'react';
import {AppRegistry, Modal, Pressable, StyleSheet, Text, View} from 'react-native';

function App() {
  const [open, setOpen] = useState(false);
  const [closedBy, setClosedBy] = useState('nothing');
  const [shown, setShown] = useState(0);
  const close = (by) => {
    setOpen(false);
    setClosedBy(by);
  };
  return (
    <View style={styles.screen}>
      <Pressable style={styles.under} accessibilityLabel="Under" onPress={() => setClosedBy('a tap below')} />
      <Pressable accessibilityLabel="Open" onPress={() => setOpen(true)} style={styles.button}>
        <Text>Open</Text>
      </Pressable>
      <Text accessibilityLabel={`Closed by ${closedBy}`}>Closed by {closedBy}</Text>
      <Text accessibilityLabel={`Shown ${shown} times`}>Shown {shown} times</Text>
      <View style={styles.deep}>
        <Modal
          transparent
          visible={open}
          onShow={() => setShown((count) => count + 1)}
          onRequestClose={() => close('Escape')}>
          <View style={styles.backdrop}>
            <View style={styles.dialog}>
              <Pressable accessibilityLabel="Close" onPress={() => close('its button')} style={styles.button}>
                <Text>Close</Text>
              </Pressable>
            </View>
          </View>
        </Modal>
      </View>
    </View>
  );
}

const styles = StyleSheet.create({
  screen: {flex: 1, padding: 40, backgroundColor: '#ffffff'},
  under: {position: 'absolute', left: 0, top: 300, width: 600, height: 300},
  button: {padding: 10, backgroundColor: '#dddddd', alignSelf: 'flex-start'},
  deep: {marginLeft: 100, marginTop: 50},
  backdrop: {flex: 1, backgroundColor: 'rgba(0, 0, 0, 0.5)', justifyContent: 'center', alignItems: 'center'},
  dialog: {width: 200, height: 100, backgroundColor: '#ffffff', padding: 20},
});

AppRegistry.registerComponent('Quillet', () => App);

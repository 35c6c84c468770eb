// A PDF app: the platform's viewer through requireNativeComponent, and a list of its pages
// that pages it.
import React, {useRef, useState} from 'react';
import {
  AppRegistry,
  FlatList,
  NativeModules,
  Pressable,
  StyleSheet,
  Text,
  UIManager,
  View,
  findNodeHandle,
  requireNativeComponent,
} from 'react-native';

const Vellum = requireNativeComponent('Vellum');

function PdfApp() {
  const viewer = useRef(null);
  const [pages, setPages] = useState(0);
  const [page, setPage] = useState(0);
  const onChange = (e) => {
    const [kind, ...fields] = e.nativeEvent.message.split('|');
    if (kind === 'loadComplete') setPages(Number(fields[0]));
    if (kind === 'pageChanged') setPage(Number(fields[0]));
  };
  const goTo = (n) =>
    UIManager.dispatchViewManagerCommand(findNodeHandle(viewer.current), 'setPage', [n]);
  return (
    <View style={styles.screen}>
      <FlatList
        style={styles.pages}
        data={Array.from({length: pages}, (_, i) => i + 1)}
        keyExtractor={(n) => String(n)}
        renderItem={({item}) => (
          <Pressable
            accessibilityLabel={`Page ${item}`}
            style={[styles.page, item === page && styles.current]}
            onPress={() => goTo(item)}>
            <Text>{item}</Text>
          </Pressable>
        )}
      />
      <Text style={styles.status} accessibilityLabel={`Showing page ${page} of ${pages}`}>
        {page} / {pages}
      </Text>
      <Vellum
        ref={viewer}
        style={styles.viewer}
        path={NativeModules.QuilletLaunch.arguments}
        onChange={onChange}
      />
    </View>
  );
}

const styles = StyleSheet.create({
  screen: {flex: 1, flexDirection: 'row'},
  pages: {width: 80, flexGrow: 0, backgroundColor: '#f0f0f0'},
  page: {height: 40, alignItems: 'center', justifyContent: 'center'},
  current: {backgroundColor: '#c8dcff'},
  viewer: {flex: 1, backgroundColor: '#e8e8e8'},
  status: {position: 'absolute', right: 8, bottom: 8, zIndex: 1},
});

AppRegistry.registerComponent('Quillet', () => PdfApp);

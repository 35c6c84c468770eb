// React's own features: context, an error boundary, and React.lazy with Suspense.
import React, {Suspense, createContext, lazy, useContext} from 'react';
import {AppRegistry, StyleSheet, Text, View} from 'react-native';

const Theme = createContext('light');

function Themed() {
  const theme = useContext(Theme);
  return <Text accessibilityLabel={`Theme ${theme}`}>{theme}</Text>;
}

class Boundary extends React.Component {
  state = {error: null};
  static getDerivedStateFromError(error) {
    return {error};
  }
  render() {
    return this.state.error ? (
      <Text accessibilityLabel={`Caught ${this.state.error.message}`}>caught</Text>
    ) : (
      this.props.children
    );
  }
}

function Broken() {
  throw new Error('broken child');
}

const Later = lazy(
  () =>
    new Promise((resolve) =>
      setTimeout(
        () => resolve({default: () => <Text accessibilityLabel="Loaded later">later</Text>}),
        200,
      ),
    ),
);

function App() {
  return (
    <Theme.Provider value="dark">
      <View style={styles.screen}>
        <Themed />
        <Boundary>
          <Broken />
        </Boundary>
        <Suspense fallback={<Text accessibilityLabel="Loading">loading</Text>}>
          <Later />
        </Suspense>
      </View>
    </Theme.Provider>
  );
}

const styles = StyleSheet.create({screen: {flex: 1, padding: 20, gap: 10}});

AppRegistry.registerComponent('Quillet', () => App);

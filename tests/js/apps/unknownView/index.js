// Asks for a view manager native never registered.
import {AppRegistry, requireNativeComponent} from 'react-native';

const Missing = requireNativeComponent('NoSuchView');

AppRegistry.registerComponent('Quillet', () => () => <Missing />);

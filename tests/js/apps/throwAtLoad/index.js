// Fails while the bundle's modules evaluate, before it registers anything.
import {AppRegistry} from 'react-native';

throw new Error('the bundle fails while it loads');

AppRegistry.registerComponent('Quillet', () => () => null);

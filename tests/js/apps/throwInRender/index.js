// Registers fine; React meets the exception when it renders.
import {AppRegistry} from 'react-native';

function Broken() {
    throw new Error('the component fails while it renders');
}

AppRegistry.registerComponent('Quillet', () => Broken);

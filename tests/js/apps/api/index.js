// Shows what the platform's API answers by passing it to a view as props.
import {Component, useState} from 'react';
import {
    AppRegistry,
    NativeModules,
    Platform,
    StyleSheet,
    UIManager,
    findNodeHandle,
    processColor,
    requireNativeComponent,
} from 'react-native';

const Vellum = requireNativeComponent('Vellum');
// Read while the bundle evaluates, as React Native code does.
const config = UIManager.getViewManagerConfig('Vellum');

class Commanding extends Component {
    componentDidMount() {
        UIManager.dispatchViewManagerCommand(findNodeHandle(this), config.Commands.setPage, [1]);
    }
    render() {
        return <Vellum path="/class.pdf" />;
    }
}

function Api() {
    const [lastEvent, setLastEvent] = useState(null);
    const onChange = ({nativeEvent, target, currentTarget, type}) =>
        setLastEvent({nativeEvent, target, currentTarget, type});
    return (
        <>
            <Vellum
                config={config}
                missing={UIManager.getViewManagerConfig('NoSuchView')}
                launch={NativeModules.QuilletLaunch}
                os={Platform.OS}
                selected={Platform.select({ios: 'ios', windows: 'windows', default: 'other'})}
                fill={StyleSheet.absoluteFill}
                hairline={StyleSheet.hairlineWidth}
                flattened={StyleSheet.flatten([{a: 1}, [{b: 2}, null, false], {a: 3}])}
                halfRed={processColor('rgba(255, 0, 0, 0.5)')}
                lastEvent={lastEvent}
                onChange={onChange}
            />
            <Commanding />
        </>
    );
}

AppRegistry.registerComponent('Api', () => Api);

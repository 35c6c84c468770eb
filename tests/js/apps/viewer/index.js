// One viewer whose behaviour the test's fake native side steers through onChange messages
// "what|argument".
import {useRef, useState} from 'react';
import {AppRegistry, StyleSheet, UIManager, findNodeHandle, requireNativeComponent} from 'react-native';

const Vellum = requireNativeComponent('Vellum');
const View = requireNativeComponent('View');

const styles = StyleSheet.create({
    viewer: {flex: 1, backgroundColor: 'rebeccapurple'},
    highlighted: {borderColor: '#f00'},
});

function Viewer({path}) {
    const ref = useRef(null);
    const [page, setPage] = useState(1);
    const [scale, setScale] = useState(1.5);
    const [highlighted, setHighlighted] = useState(false);
    const [shown, setShown] = useState(true);
    const [, setRenders] = useState(0);

    function onChange({nativeEvent}) {
        const [what, argument] = nativeEvent.message.split('|');
        switch (what) {
            case 'page':
                setPage(Number(argument));
                break;
            case 'pageAndScale':
                setPage(Number(argument));
                setScale(scale * 2);
                break;
            case 'rerender':
                setRenders(renders => renders + 1);
                break;
            case 'highlight':
                setHighlighted(argument === 'on');
                break;
            case 'commandByHandle':
                UIManager.dispatchViewManagerCommand(findNodeHandle(ref.current), 'setPage', [Number(argument)]);
                break;
            case 'commandByRef':
                setPage(Number(argument));
                UIManager.dispatchViewManagerCommand(ref.current, UIManager.getViewManagerConfig('Vellum').Commands.setPage, [Number(argument)]);
                break;
            case 'hide':
                setShown(false);
                break;
            case 'throw':
                throw new Error('the handler fails on purpose');
            case 'reject':
                Promise.reject(new Error('nobody waits for this promise'));
                break;
        }
    }

    if (!shown) return null;
    return (
        <Vellum
            ref={ref}
            path={path}
            page={page}
            scale={scale}
            background="#336699"
            accessibilityLabel="viewer"
            style={[styles.viewer, {margin: 4}, [highlighted && styles.highlighted]]}
            onChange={onChange}
        />
    );
}

// Viewers inside a View, which takes the bubbling onChange of any of them.
function Shelf() {
    const [names, setNames] = useState(['a', 'b', 'c']);
    function onChange({nativeEvent}) {
        if (nativeEvent.message === 'reverse') setNames([...names].reverse());
        if (nativeEvent.message === 'dropFirst') setNames(names.slice(1));
    }
    return (
        <View onChange={onChange}>
            {names.map(name => (
                <Vellum key={name} path={`/${name}.pdf`} />
            ))}
        </View>
    );
}

AppRegistry.registerComponent('Quillet', () => Viewer);
AppRegistry.registerComponent('Shelf', () => Shelf);

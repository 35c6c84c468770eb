// Test scenarios for the host: the launch arguments name one and give its documents
// ("SCENARIO PATH [PATH...]"). What the script sees is logged to the console, which the
// host forwards to its standard error prefixed with "script: ".
import React, {useRef, useState} from 'react';
import {
  AppRegistry,
  NativeModules,
  Platform,
  UIManager,
  findNodeHandle,
  requireNativeComponent,
} from 'react-native';

const Vellum = requireNativeComponent('Vellum');
const [scenario, ...paths] = (NativeModules.QuilletLaunch?.arguments ?? '').split(' ');

function Viewer({name, path, onMessage, ...props}) {
  const ref = useRef(null);
  const onChange = (event) => {
    const message = event.nativeEvent.message;
    console.log(`${name} ${message}`);
    onMessage?.(message, ref.current);
  };
  return (
    <Vellum ref={ref} path={path} onChange={onChange} accessibilityLabel={name} style={{flex: 1}}
            {...props} />
  );
}

function setPage(view, page) {
  UIManager.dispatchViewManagerCommand(findNodeHandle(view), 'setPage', [page]);
}

const scenarios = {
  // One viewer filling the window on a grey ground, with the viewer's own defaults.
  plain() {
    return <Viewer name="A" path={paths[0]} style={{flex: 1, backgroundColor: '#e8e8e8'}} />;
  },
  // Loads, then pages through a command and zooms through a prop.
  viewer() {
    const [scale, setScale] = useState(undefined);
    const onMessage = (message, view) => {
      if (message.startsWith('loadComplete')) {
        setPage(view, 3);
      } else if (message.startsWith('pageChanged|3')) {
        setScale(2);
      }
    };
    return <Viewer name="A" path={paths[0]} scale={scale} onMessage={onMessage} />;
  },
  // Two viewers side by side, each on its own document.
  two() {
    return (
      <>
        <Viewer name="A" path={paths[0]} />
        <Viewer name="B" path={paths[1]} />
      </>
    );
  },
  // The viewer goes once its document has loaded, and another takes its place.
  unmount() {
    const [shown, setShown] = useState(true);
    const onMessage = (message) => {
      if (message.startsWith('loadComplete')) {
        setShown(false);
        console.log('unmounted');
      }
    };
    return shown ? (
      <Viewer key="A" name="A" path={paths[0]} onMessage={onMessage} />
    ) : (
      <Viewer key="B" name="B" path={paths[0]} />
    );
  },
  // A handler that throws: reported, and the script goes on.
  throwInHandler() {
    const onMessage = (message, view) => {
      if (message.startsWith('loadComplete')) {
        setTimeout(() => setPage(view, 2), 0);
        throw new Error('handler failed on purpose');
      }
    };
    return <Viewer name="A" path={paths[0]} onMessage={onMessage} />;
  },
  throwInRender() {
    throw new Error('render failed on purpose');
  },
  // The script's process ends, killed.
  die() {
    setTimeout(() => process.kill(process.pid, 'SIGKILL'), 10);
    return null;
  },
  // The script's process and one it starts say who they are.
  pid() {
    const child = process.mainModule.require('child_process').spawn('sleep', ['100']);
    console.log(`pid ${process.pid} child ${child.pid} on ${Platform.OS}`);
    return null;
  },
};

function Quillet() {
  const Scenario = scenarios[scenario] ?? scenarios.pid;
  return <Scenario />;
}

AppRegistry.registerComponent(scenario === 'unregistered' ? 'Other' : 'Quillet', () => Quillet);

// The script the host benchmarks run: "launch PATH" mounts one viewer at scale 1.5;
// "roundtrip PATH" then times 200 setPage round trips from the script and prints their
// median on the console.
import React, {useRef} from 'react';
import {AppRegistry, NativeModules, UIManager, findNodeHandle, requireNativeComponent} from 'react-native';

const Vellum = requireNativeComponent('Vellum');
const [scenario, path] = (NativeModules.QuilletLaunch?.arguments ?? '').split(' ');
const rounds = 200;

function Quillet() {
  const viewer = useRef(null);
  const times = useRef([]);
  const sentAt = useRef(0);
  const next = useRef(1);

  const send = () => {
    next.current = (next.current % 50) + 1;
    sentAt.current = performance.now();
    UIManager.dispatchViewManagerCommand(findNodeHandle(viewer.current), 'setPage', [next.current]);
  };
  const onChange = (event) => {
    const message = event.nativeEvent.message;
    if (scenario !== 'roundtrip') {
      return;
    }
    if (message.startsWith('loadComplete')) {
      send();
    } else if (message.startsWith(`pageChanged|${next.current}|`) && sentAt.current) {
      times.current.push(performance.now() - sentAt.current);
      sentAt.current = 0;
      if (times.current.length < rounds) {
        send();
      } else {
        const sorted = [...times.current].sort((a, b) => a - b);
        console.log(`roundtrip median_ms ${sorted[rounds / 2].toFixed(3)}`);
      }
    }
  };
  return <Vellum ref={viewer} path={path} scale={1.5} fitPolicy={-1} style={{flex: 1}} onChange={onChange} />;
}

AppRegistry.registerComponent('Quillet', () => Quillet);

// The network as apps use it: fetch with JSON, a POST, an error status and a refused
// connection; XMLHttpRequest with progress; a WebSocket's round trip. The server's address
// comes as the launch argument.
import React, {useEffect, useState} from 'react';
import {AppRegistry, NativeModules, ScrollView, Text} from 'react-native';

const base = (NativeModules.QuilletLaunch?.arguments ?? '').trim();

function Network() {
  const [results, setResults] = useState({});
  useEffect(() => {
    const note = (key, value) => setResults((shown) => ({...shown, [key]: value}));
    fetch(`${base}/json`)
      .then((response) => response.json())
      .then((json) => note('json', json.greeting))
      .catch((error) => note('json', `error ${error.message}`));
    fetch(`${base}/echo`, {method: 'POST', headers: {'Content-Type': 'text/plain'}, body: 'ping'})
      .then((response) => response.text().then((text) => note('post', `${response.status} ${text}`)));
    fetch(`${base}/missing`).then((response) => note('missing', String(response.status)));
    fetch('http://127.0.0.1:1/').then(
      () => note('refused', 'answered'),
      (error) => note('refused', error.message),
    );

    const xhr = new XMLHttpRequest();
    let progress = 0;
    xhr.onprogress = () => {
      progress += 1;
    };
    xhr.onload = () =>
      note('xhr', `${xhr.status} ${xhr.responseText.length} ${progress > 0 ? 'with' : 'without'} progress`);
    xhr.open('GET', `${base}/big`);
    xhr.send();

    const socket = new WebSocket(`${base.replace('http', 'ws')}/socket`);
    socket.onopen = () => socket.send('hello');
    socket.onmessage = (event) => {
      note('socket', event.data);
      socket.close(1000, 'done');
    };
    socket.onclose = (event) => note('closed', String(event.code));
  }, []);
  return (
    <ScrollView>
      {Object.entries(results).map(([key, value]) => (
        <Text key={key} accessibilityLabel={`${key}: ${value}`}>
          {key}: {value}
        </Text>
      ))}
    </ScrollView>
  );
}

AppRegistry.registerComponent('Quillet', () => Network);

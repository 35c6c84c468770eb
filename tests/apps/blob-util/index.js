// react-native-blob-util as its README uses it: its file system (write, read in every
// encoding, list, stat, copy, move, streams both ways, digests) and its fetch (to memory as
// text, JSON or base64; into a cached file with progress; a multipart upload of a wrapped
// file; a request cancelled), against the server the launch argument names. Each result is
// shown and printed as "blob WHAT=RESULT".
import React, {useEffect, useState} from 'react';
import {AppRegistry, NativeModules, ScrollView, Text} from 'react-native';
import ReactNativeBlobUtil from 'react-native-blob-util';

const server = (NativeModules.QuilletLaunch?.arguments ?? '').trim();
const {fs} = ReactNativeBlobUtil;

function App() {
  const [shown, setShown] = useState([]);
  useEffect(() => {
    const note = (what, result) => {
      console.log(`blob ${what}=${result}`);
      setShown((before) => [...before, `${what}: ${result}`]);
    };
    (async () => {
      const folder = `${fs.dirs.DocumentDir}/blobs`;
      if (!(await fs.isDir(folder))) {
        await fs.mkdir(folder);
      }
      const path = `${folder}/hello.txt`;
      await fs.writeFile(path, 'hello, blob', 'utf8');
      note('utf8', await fs.readFile(path, 'utf8'));
      note('base64', await fs.readFile(path, 'base64'));
      note('ascii', (await fs.readFile(path, 'ascii')).slice(0, 5).join(','));
      note('exists', `${await fs.exists(path)} ${await fs.isDir(folder)} ${await fs.exists(`${folder}/none`)}`);
      const stat = await fs.stat(path);
      note('stat', `${stat.filename} ${stat.size} ${stat.type}`);
      await fs.cp(path, `${folder}/copy.txt`);
      await fs.mv(`${folder}/copy.txt`, `${folder}/moved.txt`);
      note('listed', (await fs.ls(folder)).sort().join(','));
      note('sha256', await fs.hash(path, 'sha256'));
      try {
        await fs.mkdir(folder);
        note('again', 'made');
      } catch (error) {
        note('again', error.message);
      }

      const stream = await fs.writeStream(`${folder}/stream.txt`, 'utf8', false);
      await stream.write('one ');
      await stream.write('two');
      await stream.close();
      const pieces = [];
      await new Promise((resolve, reject) => {
        fs.readStream(`${folder}/stream.txt`, 'utf8', 3).then((reading) => {
          reading.open();
          reading.onData((chunk) => pieces.push(chunk));
          reading.onError(reject);
          reading.onEnd(resolve);
        });
      });
      note('streamed', pieces.join('|'));

      const text = await ReactNativeBlobUtil.fetch('GET', `${server}/text`);
      note('text', `${text.info().status} ${text.text()}`);
      const json = await ReactNativeBlobUtil.fetch('GET', `${server}/json`);
      note('json', json.json().greeting);
      const binary = await ReactNativeBlobUtil.fetch('GET', `${server}/binary`);
      note('binary', binary.base64());

      let progress = 0;
      const cached = await ReactNativeBlobUtil.config({fileCache: true, appendExt: 'bin'})
        .fetch('GET', `${server}/big`)
        .progress((received, total) => {
          progress = received / total;
        });
      note('cached', `${cached.path().endsWith('.bin')} ${(await fs.stat(cached.path())).size} ${progress}`);

      const upload = await ReactNativeBlobUtil.fetch(
        'POST',
        `${server}/form`,
        {'Content-Type': 'multipart/form-data'},
        [
          {name: 'note', data: 'a field'},
          {name: 'file', filename: 'hello.txt', type: 'text/plain', data: ReactNativeBlobUtil.wrap(path)},
        ],
      );
      note('upload', upload.text());

      const task = ReactNativeBlobUtil.fetch('GET', `${server}/slow`);
      setTimeout(() => task.cancel(), 100);
      try {
        await task;
        note('cancel', 'answered');
      } catch (error) {
        note('cancel', error.message);
      }
    })().catch((error) => note('error', error.message));
  }, []);
  return (
    <ScrollView>
      {shown.map((line) => (
        <Text key={line}>{line}</Text>
      ))}
    </ScrollView>
  );
}

AppRegistry.registerComponent('Quillet', () => App);

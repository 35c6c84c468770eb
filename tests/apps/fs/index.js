// react-native-fs as its README uses it: a file written, appended to, listed, read back,
// hashed, copied, moved and removed in the documents folder; a download from the server
// the launch argument names, with its progress; and what fails: a missing file, a path that
// is not absolute, a file in the application's own folder, a download cut off half way (its
// partial file gone). Each result is shown and printed as "fs WHAT=RESULT".
import React, {useEffect, useState} from 'react';
import {AppRegistry, NativeModules, ScrollView, Text} from 'react-native';
import RNFS from 'react-native-fs';

const server = (NativeModules.QuilletLaunch?.arguments ?? '').trim();

function App() {
  const [shown, setShown] = useState([]);
  useEffect(() => {
    const note = (what, result) => {
      console.log(`fs ${what}=${result}`);
      setShown((before) => [...before, `${what}: ${result}`]);
    };
    const failure = async (what, promise) => {
      try {
        await promise;
        note(what, 'no error');
      } catch (error) {
        note(what, `${error.code} ${error.message}`);
      }
    };
    (async () => {
      note('documents', RNFS.DocumentDirectoryPath);
      note('caches', RNFS.CachesDirectoryPath);
      note('temporary', RNFS.TemporaryDirectoryPath);
      const folder = `${RNFS.DocumentDirectoryPath}/notes`;
      await RNFS.mkdir(folder);
      const path = `${folder}/hello.txt`;
      await RNFS.writeFile(path, 'Grüße, ', 'utf8');
      await RNFS.appendFile(path, 'world', 'utf8');
      note('read', await RNFS.readFile(path, 'utf8'));
      note('base64', await RNFS.readFile(path, 'base64'));
      note('md5', await RNFS.hash(path, 'md5'));
      const stat = await RNFS.stat(path);
      note('stat', `${stat.size} ${stat.isFile()} ${stat.isDirectory()}`);
      await RNFS.copyFile(path, `${folder}/copy.txt`);
      await RNFS.moveFile(`${folder}/copy.txt`, `${folder}/moved.txt`);
      const items = await RNFS.readDir(folder);
      note('listed', items.map((item) => `${item.name}:${item.size}:${item.isFile()}`).sort().join(','));
      await RNFS.unlink(path);
      note('exists', `${await RNFS.exists(path)} ${await RNFS.exists(`${folder}/moved.txt`)}`);
      await failure('missing', RNFS.readFile(`${folder}/nothing.txt`));
      await failure('relative', RNFS.writeFile('notes/relative.txt', 'x'));
      await failure('own', RNFS.writeFile(`${RNFS.MainBundlePath}/added.txt`, 'x'));

      let progress = 0;
      let began = '';
      const download = RNFS.downloadFile({
        fromUrl: `${server}/big.bin`,
        toFile: `${folder}/big.bin`,
        begin: (info) => {
          began = `${info.statusCode} ${info.contentLength}`;
        },
        progress: () => {
          progress += 1;
        },
      });
      const result = await download.promise;
      note('download', `${result.statusCode} ${result.bytesWritten} began ${began} ${progress > 0 ? 'with' : 'without'} progress`);
      note('downloaded', await RNFS.hash(`${folder}/big.bin`, 'sha256'));
      await failure('cut', RNFS.downloadFile({fromUrl: `${server}/cut.bin`, toFile: `${folder}/cut.bin`}).promise);
      note('partial', String(await RNFS.exists(`${folder}/cut.bin`)));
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

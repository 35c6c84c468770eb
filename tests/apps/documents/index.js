// The application's documents module as a script uses it: a document printed through the
// system's print service (and one that is not there), then watched while the app rewrites
// it. The launch arguments name the two documents; each outcome is shown and printed as
// "documents WHAT=RESULT".
import React, {useEffect, useState} from 'react';
import {AppRegistry, NativeEventEmitter, NativeModules, ScrollView, Text} from 'react-native';
import RNFS from 'react-native-fs';

const {QuilletDocuments} = NativeModules;
const [file, missing] = (NativeModules.QuilletLaunch?.arguments ?? '').split(' ');

function App() {
  const [shown, setShown] = useState([]);
  useEffect(() => {
    const note = (what, result) => {
      console.log(`documents ${what}=${result}`);
      setShown((before) => [...before, `${what}: ${result}`]);
    };
    const changes = new NativeEventEmitter(QuilletDocuments).addListener(
      'quilletDocumentChanged',
      ({path}) => note('changed', path),
    );
    (async () => {
      note('printed', await QuilletDocuments.print(file, 'Quarterly report'));
      try {
        await QuilletDocuments.print(missing, 'Gone');
      } catch (error) {
        note('missing', `${error.code} ${error.message}`);
      }
      await QuilletDocuments.watch(file);
      await RNFS.writeFile(file, '%PDF-1.4 rewritten\n', 'utf8');
      note('rewritten', file);
    })().catch((error) => note('error', error.message));
    return () => changes.remove();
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

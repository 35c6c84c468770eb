// The application's own file chooser: a folder's subfolders and PDF files, by mouse or
// keyboard. Typing narrows the list to the names holding what is typed; the arrows move
// the selection, Enter opens it (a folder is entered), Backspace in an empty field goes
// up a folder, Escape closes the chooser.
import React, {useEffect, useRef, useState} from 'react';
import {Pressable, ScrollView, StyleSheet, Text, TextInput, View} from 'react-native';
import RNFS from 'react-native-fs';

const isPdf = (name) => /\.pdf$/i.test(name);
// Every row is this tall, so that the list can bring any of them into view by arithmetic.
const rowHeight = 28;

export function parentFolder(folder) {
  const cut = folder.replace(/\/+$/, '').lastIndexOf('/');
  return cut <= 0 ? '/' : folder.slice(0, cut);
}

function joined(folder, name) {
  return folder.endsWith('/') ? folder + name : `${folder}/${name}`;
}

// The entries worth showing: folders first, then PDF files, each by name; hidden ones
// (a leading dot) left out, as file managers do.
async function listFolder(folder) {
  const entries = await RNFS.readDir(folder);
  const shown = entries
    .filter((entry) => !entry.name.startsWith('.'))
    .filter((entry) => entry.isDirectory() || (entry.isFile() && isPdf(entry.name)))
    .map((entry) => ({name: entry.name, path: joined(folder, entry.name), folder: entry.isDirectory()}));
  const byName = (a, b) => a.name.localeCompare(b.name, undefined, {sensitivity: 'base'});
  return [
    ...shown.filter((entry) => entry.folder).sort(byName),
    ...shown.filter((entry) => !entry.folder).sort(byName),
  ];
}

export default function FileChooser({startFolder, onOpen, onCancel}) {
  const [folder, setFolder] = useState(startFolder);
  const [entries, setEntries] = useState([]);
  const [error, setError] = useState(null);
  const [typed, setTyped] = useState('');
  const [selected, setSelected] = useState(0);
  const field = useRef(null);
  const list = useRef(null);

  useEffect(() => {
    let current = true;
    setError(null);
    listFolder(folder)
      .then((listed) => current && setEntries(listed))
      .catch((e) => {
        if (current) {
          setEntries([]);
          setError(e.message);
        }
      });
    return () => {
      current = false;
    };
  }, [folder]);

  const needle = typed.trim().toLowerCase();
  const shown = needle ? entries.filter((entry) => entry.name.toLowerCase().includes(needle)) : entries;
  const at = Math.min(selected, Math.max(shown.length - 1, 0));
  // The selection the keyboard moves stays in view, in the list's middle; it is scrolled
  // there as the key is handled, and counted from the last key's, as keys typed quickly
  // come in one batch.
  const listHeight = useRef(0);
  const selectedNow = useRef(0);
  selectedNow.current = at;
  const select = (index) => {
    const next = Math.max(Math.min(index, shown.length - 1), 0);
    selectedNow.current = next;
    setSelected(next);
    const top = next * rowHeight - (listHeight.current - rowHeight) / 2;
    list.current?.scrollTo({y: Math.max(top, 0), animated: false});
  };

  const enter = (target) => {
    setFolder(target);
    setTyped('');
    setSelected(0);
    field.current?.focus();
  };
  const choose = (entry) => {
    if (!entry) return;
    if (entry.folder) {
      enter(entry.path);
    } else {
      onOpen(entry.path);
    }
  };
  const onKeyPress = ({nativeEvent}) => {
    switch (nativeEvent.key) {
      case 'ArrowDown':
        select(selectedNow.current + 1);
        break;
      case 'ArrowUp':
        select(selectedNow.current - 1);
        break;
      case 'Enter':
        choose(shown[at]);
        break;
      case 'Escape':
        onCancel();
        break;
      case 'Backspace':
        if (typed === '') enter(parentFolder(folder));
        break;
      default:
        break;
    }
  };

  return (
    <View style={styles.chooser} accessibilityLabel="Open a document">
      <View style={styles.header}>
        <Pressable accessibilityLabel="Up a folder" onPress={() => enter(parentFolder(folder))}
                   style={({pressed}) => [styles.up, pressed && styles.rowPressed]}>
          <Text style={styles.upText}>↑</Text>
        </Pressable>
        <Text style={styles.folder} numberOfLines={1} accessibilityLabel="Folder">{folder}</Text>
        <Pressable accessibilityLabel="Cancel" onPress={onCancel}
                   style={({pressed}) => [styles.up, pressed && styles.rowPressed]}>
          <Text style={styles.upText}>✕</Text>
        </Pressable>
      </View>
      <TextInput
        ref={field}
        autoFocus
        style={styles.field}
        accessibilityLabel="File name"
        placeholder="Type to narrow the list, Enter to open"
        placeholderTextColor="#8a919c"
        value={typed}
        submitBehavior="submit"
        onChangeText={(text) => {
          setTyped(text);
          setSelected(0);
        }}
        onKeyPress={onKeyPress}
      />
      {error ? (
        <Text style={styles.error} accessibilityLabel="Folder error">{`Cannot list ${folder}: ${error}`}</Text>
      ) : shown.length === 0 ? (
        <Text style={styles.empty}>{needle ? 'Nothing here matches.' : 'No folders or PDF files here.'}</Text>
      ) : null}
      <ScrollView ref={list} style={styles.list}
                  onLayout={({nativeEvent}) => { listHeight.current = nativeEvent.layout.height; }}>
        {shown.map((entry, index) => (
          <Pressable
            key={entry.path}
            accessibilityLabel={`${entry.folder ? 'Folder' : 'File'}: ${entry.name}`}
            onPress={() => choose(entry)}
            style={({pressed}) => [styles.row, index === at && styles.rowSelected,
                                   pressed && styles.rowPressed]}>
            <Text style={styles.rowText} numberOfLines={1}>
              {`${entry.folder ? '▸' : '▫'}  ${entry.name}`}
            </Text>
          </Pressable>
        ))}
      </ScrollView>
    </View>
  );
}

const styles = StyleSheet.create({
  chooser: {
    position: 'absolute',
    top: 0,
    left: 0,
    right: 0,
    bottom: 0,
    backgroundColor: '#f7f7f7',
    padding: 12,
    gap: 8,
  },
  header: {flexDirection: 'row', alignItems: 'center', gap: 8},
  up: {width: 32, height: 30, borderRadius: 4, justifyContent: 'center', alignItems: 'center',
       backgroundColor: '#e1e4e9'},
  upText: {fontSize: 16, color: '#1d2430'},
  folder: {flex: 1, fontSize: 15, fontWeight: 'bold', color: '#1d2430'},
  field: {
    height: 30,
    paddingHorizontal: 8,
    borderRadius: 3,
    borderWidth: 1,
    borderColor: '#b8bec8',
    backgroundColor: '#ffffff',
    color: '#000000',
    fontSize: 14,
  },
  list: {flex: 1, backgroundColor: '#ffffff', borderWidth: 1, borderColor: '#d4d8de'},
  row: {height: rowHeight, justifyContent: 'center', paddingHorizontal: 10},
  rowSelected: {backgroundColor: '#cfe0fa'},
  rowPressed: {backgroundColor: '#b7cdf0'},
  rowText: {fontSize: 14, color: '#1d2430'},
  error: {color: '#a00000', fontSize: 14},
  empty: {color: '#5a6372', fontSize: 14},
});

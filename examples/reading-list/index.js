// A reading list, written as any React Native app is: add a title, tick what you have
// read, hide what is done. Bundle it and run it in a copy of quillet's folder:
//   scripts/bundle examples/reading-list/index.js /tmp/app/index.windows.bundle
import React, {useEffect, useState} from 'react';
import {
  ActivityIndicator,
  AppRegistry,
  FlatList,
  Pressable,
  SafeAreaView,
  StatusBar,
  StyleSheet,
  Switch,
  Text,
  TextInput,
  View,
} from 'react-native';

const FIRST = [
  'The Pragmatic Programmer',
  'Structure and Interpretation of Computer Programs',
  'A Philosophy of Software Design',
  'The Art of Computer Programming',
  'Designing Data-Intensive Applications',
  'Working Effectively with Legacy Code',
];

function Book({book, onToggle}) {
  return (
    <View style={[styles.book, book.read && styles.bookRead]}>
      <View style={[styles.badge, {transform: [{rotate: book.read ? '0deg' : '-8deg'}]}]}>
        <Text style={styles.badgeText}>{book.title[0]}</Text>
      </View>
      <Text style={[styles.title, book.read && styles.titleRead]} numberOfLines={1}>
        {book.title}
      </Text>
      <Switch
        accessibilityLabel={`Read ${book.title}`}
        value={book.read}
        onValueChange={() => onToggle(book.id)}
      />
    </View>
  );
}

function ReadingList() {
  const [books, setBooks] = useState(null);
  const [title, setTitle] = useState('');
  const [hideRead, setHideRead] = useState(false);

  // As if fetched: the list shows a spinner until it is there.
  useEffect(() => {
    const timer = setTimeout(
      () => setBooks(FIRST.map((t, id) => ({id, title: t, read: id % 3 === 0}))),
      300,
    );
    return () => clearTimeout(timer);
  }, []);

  const add = () => {
    if (title.trim()) {
      setBooks((list) => [...list, {id: list.length, title: title.trim(), read: false}]);
      setTitle('');
    }
  };
  const toggle = (id) =>
    setBooks((list) => list.map((b) => (b.id === id ? {...b, read: !b.read} : b)));

  const shown = books && (hideRead ? books.filter((b) => !b.read) : books);
  const left = books ? books.filter((b) => !b.read).length : 0;
  return (
    <SafeAreaView style={styles.screen}>
      <StatusBar barStyle="dark-content" />
      <Text style={styles.heading}>Reading list</Text>
      <Text style={styles.summary} accessibilityLabel={`${left} to read`}>
        <Text style={styles.count}>{left}</Text> books still to read
      </Text>
      <View style={styles.addRow}>
        <TextInput
          style={styles.input}
          accessibilityLabel="New title"
          placeholder="A title to read"
          value={title}
          onChangeText={setTitle}
          onSubmitEditing={add}
        />
        <Pressable
          accessibilityLabel="Add"
          onPress={add}
          style={({pressed}) => [styles.add, pressed && {opacity: 0.6}]}>
          <Text style={styles.addText}>Add</Text>
        </Pressable>
      </View>
      <View style={styles.filter}>
        <Switch accessibilityLabel="Hide read" value={hideRead} onValueChange={setHideRead} />
        <Text>Hide what I have read</Text>
      </View>
      {shown ? (
        <FlatList
          accessibilityLabel={`${shown.length} shown`}
          data={shown}
          keyExtractor={(b) => String(b.id)}
          renderItem={({item}) => <Book book={item} onToggle={toggle} />}
          ItemSeparatorComponent={() => <View style={styles.separator} />}
        />
      ) : (
        <ActivityIndicator accessibilityLabel="Loading" size="large" color="#3060c0" />
      )}
    </SafeAreaView>
  );
}

const styles = StyleSheet.create({
  screen: {flex: 1, padding: 24, backgroundColor: '#f4f1ea'},
  heading: {fontSize: 30, fontWeight: '700', fontFamily: 'serif', color: '#2b2118'},
  summary: {marginTop: 4, marginBottom: 16, color: '#6b5d4f', fontStyle: 'italic'},
  count: {fontWeight: 'bold', color: '#b03a2e', fontStyle: 'normal'},
  addRow: {flexDirection: 'row', gap: 8},
  input: {
    flex: 1,
    borderWidth: 1,
    borderColor: '#c9bfae',
    borderRadius: 6,
    paddingHorizontal: 10,
    paddingVertical: 6,
    fontSize: 16,
    backgroundColor: '#ffffff',
  },
  add: {backgroundColor: '#3060c0', borderRadius: 6, paddingHorizontal: 18, justifyContent: 'center'},
  addText: {color: '#ffffff', fontWeight: '600', textTransform: 'uppercase', letterSpacing: 1},
  filter: {flexDirection: 'row', alignItems: 'center', gap: 10, marginVertical: 14},
  book: {
    flexDirection: 'row',
    alignItems: 'center',
    gap: 14,
    padding: 12,
    backgroundColor: '#ffffff',
    borderRadius: 10,
    borderLeftWidth: 6,
    borderLeftColor: '#3060c0',
  },
  bookRead: {borderLeftColor: '#5a9e5a', opacity: 0.7},
  badge: {
    width: 36,
    aspectRatio: 1,
    borderRadius: 18,
    backgroundColor: '#2b2118',
    alignItems: 'center',
    justifyContent: 'center',
  },
  badgeText: {color: '#f4f1ea', fontWeight: 'bold', fontSize: 18},
  title: {flex: 1, fontSize: 17, color: '#2b2118'},
  titleRead: {textDecorationLine: 'line-through', color: '#8a7f72'},
  separator: {height: 8},
});

AppRegistry.registerComponent('Quillet', () => ReadingList);

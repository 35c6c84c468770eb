// Where the reader was in each document: its page, zoom (none while the view fits) and
// rotation, kept across runs in the application's storage (the user's data folder) and
// given back when the document opens again.
import AsyncStorage from '@react-native-async-storage/async-storage';

const keyOf = (path) => `position:${path}`;

// The position kept for `path`, or an empty one; a damaged record counts as none.
export async function readPosition(path) {
  try {
    const kept = JSON.parse((await AsyncStorage.getItem(keyOf(path))) ?? '{}');
    return {
      page: Number.isInteger(kept.page) && kept.page > 0 ? kept.page : undefined,
      scale: typeof kept.scale === 'number' && kept.scale > 0 ? kept.scale : undefined,
      rotation: [0, 90, 180, 270].includes(kept.rotation) ? kept.rotation : 0,
    };
  } catch (e) {
    console.warn(`the position in ${path} could not be read: ${e.message}`);
    return {page: undefined, scale: undefined, rotation: 0};
  }
}

// Keeps the position: written at once, so that a run that ends any moment later finds
// it next time.
export function keepPosition(path, position) {
  AsyncStorage.setItem(keyOf(path), JSON.stringify(position)).catch((e) =>
    console.warn(`the position in ${path} could not be kept: ${e.message}`),
  );
}

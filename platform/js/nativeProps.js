// React props as a view manager receives them: handlers and children stay in the script,
// and the style's keys sit beside the other props.
import {processColor} from './processColor.js';
import {StyleSheet} from './StyleSheet.js';

const colorStyleKeys = new Set([
    'backgroundColor', 'color', 'borderColor', 'borderTopColor', 'borderRightColor',
    'borderBottomColor', 'borderLeftColor', 'borderStartColor', 'borderEndColor',
    'borderBlockColor', 'borderBlockStartColor', 'borderBlockEndColor', 'shadowColor',
    'textShadowColor', 'textDecorationColor', 'tintColor', 'overlayColor',
]);

function put(result, key, value, isColor) {
    if (typeof value === 'function') return;
    const sent = isColor ? processColor(value) : value;
    if (sent !== undefined) result[key] = sent;
}

// A style key wins over a prop of the same name, being the more specific of the two.
export function nativePropsOf(props, propTypes) {
    const result = {};
    for (const [key, value] of Object.entries(props)) {
        if (key !== 'children' && key !== 'style') put(result, key, value, propTypes[key] === 'Color');
    }
    const style = StyleSheet.flatten(props.style);
    for (const [key, value] of Object.entries(style ?? {})) {
        put(result, key, value, colorStyleKeys.has(key) || propTypes[key] === 'Color');
    }
    return result;
}

function sameValue(a, b) {
    if (Object.is(a, b)) return true;
    if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
    if (Array.isArray(a) !== Array.isArray(b)) return false;
    const keys = Object.keys(a);
    if (keys.length !== Object.keys(b).length) return false;
    return keys.every(key => Object.hasOwn(b, key) && sameValue(a[key], b[key]));
}

// Only what changed, a removed key as null; null when nothing changed.
export function changedNativeProps(previous, next) {
    let changes = null;
    for (const [key, value] of Object.entries(next)) {
        if (!Object.hasOwn(previous, key) || !sameValue(previous[key], value)) (changes ??= {})[key] = value;
    }
    for (const key of Object.keys(previous)) {
        if (!Object.hasOwn(next, key)) (changes ??= {})[key] = null;
    }
    return changes;
}

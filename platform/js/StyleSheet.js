// Styles are plain objects; arrays of them (nested, with falsy holes) merge left to right.
function flatten(style) {
    if (!style) return undefined;
    if (!Array.isArray(style)) return style;
    const result = {};
    for (const item of style) {
        const flat = flatten(item);
        if (flat) Object.assign(result, flat);
    }
    return result;
}

export const StyleSheet = {
    create(styles) {
        return styles;
    },
    flatten,
    hairlineWidth: 1,
    absoluteFill: Object.freeze({position: 'absolute', left: 0, right: 0, top: 0, bottom: 0}),
};

// Lays out every case of cases.json with yoga-layout, the reference flexbox engine, and
// writes each node's frame in tree order: { "case name": [[left, top, width, height], ...] }.
// Usage: node yoga_reference.mjs CASES.json EXPECTED.json
import { readFileSync, writeFileSync } from 'node:fs';
import Yoga from 'yoga-layout';

const edges = {
    '': Yoga.EDGE_ALL,
    Horizontal: Yoga.EDGE_HORIZONTAL,
    Vertical: Yoga.EDGE_VERTICAL,
    Left: Yoga.EDGE_LEFT,
    Right: Yoga.EDGE_RIGHT,
    Top: Yoga.EDGE_TOP,
    Bottom: Yoga.EDGE_BOTTOM,
    Start: Yoga.EDGE_START,
    End: Yoga.EDGE_END,
};
const insets = {
    left: Yoga.EDGE_LEFT,
    right: Yoga.EDGE_RIGHT,
    top: Yoga.EDGE_TOP,
    bottom: Yoga.EDGE_BOTTOM,
    start: Yoga.EDGE_START,
    end: Yoga.EDGE_END,
};
const flexDirections = {
    row: Yoga.FLEX_DIRECTION_ROW,
    column: Yoga.FLEX_DIRECTION_COLUMN,
    'row-reverse': Yoga.FLEX_DIRECTION_ROW_REVERSE,
    'column-reverse': Yoga.FLEX_DIRECTION_COLUMN_REVERSE,
};
const justify = {
    'flex-start': Yoga.JUSTIFY_FLEX_START,
    center: Yoga.JUSTIFY_CENTER,
    'flex-end': Yoga.JUSTIFY_FLEX_END,
    'space-between': Yoga.JUSTIFY_SPACE_BETWEEN,
    'space-around': Yoga.JUSTIFY_SPACE_AROUND,
    'space-evenly': Yoga.JUSTIFY_SPACE_EVENLY,
};
const align = {
    auto: Yoga.ALIGN_AUTO,
    'flex-start': Yoga.ALIGN_FLEX_START,
    center: Yoga.ALIGN_CENTER,
    'flex-end': Yoga.ALIGN_FLEX_END,
    stretch: Yoga.ALIGN_STRETCH,
    'space-between': Yoga.ALIGN_SPACE_BETWEEN,
    'space-around': Yoga.ALIGN_SPACE_AROUND,
    'space-evenly': Yoga.ALIGN_SPACE_EVENLY,
};
const wraps = { nowrap: Yoga.WRAP_NO_WRAP, wrap: Yoga.WRAP_WRAP };
const positions = { relative: Yoga.POSITION_TYPE_RELATIVE, absolute: Yoga.POSITION_TYPE_ABSOLUTE };
const overflows = { visible: Yoga.OVERFLOW_VISIBLE, hidden: Yoga.OVERFLOW_HIDDEN, scroll: Yoga.OVERFLOW_SCROLL };
const displays = { flex: Yoga.DISPLAY_FLEX, none: Yoga.DISPLAY_NONE };
const boxSizings = { 'border-box': Yoga.BOX_SIZING_BORDER_BOX, 'content-box': Yoga.BOX_SIZING_CONTENT_BOX };

function lookUp(table, key, value) {
    if (!(value in table)) throw new Error(`${key}: unknown value ${value}`);
    return table[value];
}

// Applies one React Native style property through yoga's own setters, so that yoga
// resolves shorthands and edge precedence itself.
function applyStyle(node, key, value) {
    const edge = /^(margin|padding)(.*)$/.exec(key);
    if (edge) {
        const setter = edge[1] === 'margin' ? 'setMargin' : 'setPadding';
        node[setter](lookUp(edges, key, edge[2]), value);
        return;
    }
    const border = /^border(.*)Width$/.exec(key);
    if (border) {
        node.setBorder(lookUp(edges, key, border[1]), value);
        return;
    }
    switch (key) {
        case 'flex': return node.setFlex(value);
        case 'flexGrow': return node.setFlexGrow(value);
        case 'flexShrink': return node.setFlexShrink(value);
        case 'flexBasis': return node.setFlexBasis(value);
        case 'flexDirection': return node.setFlexDirection(lookUp(flexDirections, key, value));
        case 'flexWrap': return node.setFlexWrap(lookUp(wraps, key, value));
        case 'justifyContent': return node.setJustifyContent(lookUp(justify, key, value));
        case 'alignItems': return node.setAlignItems(lookUp(align, key, value));
        case 'alignSelf': return node.setAlignSelf(lookUp(align, key, value));
        case 'alignContent': return node.setAlignContent(lookUp(align, key, value));
        case 'position': return node.setPositionType(lookUp(positions, key, value));
        case 'overflow': return node.setOverflow(lookUp(overflows, key, value));
        case 'display': return node.setDisplay(lookUp(displays, key, value));
        case 'boxSizing': return node.setBoxSizing(lookUp(boxSizings, key, value));
        case 'aspectRatio': return node.setAspectRatio(value);
        case 'width': return node.setWidth(value);
        case 'height': return node.setHeight(value);
        case 'minWidth': return node.setMinWidth(value);
        case 'maxWidth': return node.setMaxWidth(value);
        case 'minHeight': return node.setMinHeight(value);
        case 'maxHeight': return node.setMaxHeight(value);
        case 'gap': return node.setGap(Yoga.GUTTER_ALL, value);
        case 'rowGap': return node.setGap(Yoga.GUTTER_ROW, value);
        case 'columnGap': return node.setGap(Yoga.GUTTER_COLUMN, value);
        default:
            if (key in insets) return node.setPosition(insets[key], value);
            throw new Error(`unknown style property ${key}`);
    }
}

// The leaves' content: a fixed size, or a line of text that wraps into as many lines of
// that height as a narrower width needs. The engine's test measures with the same rule.
function measureOf(content) {
    return (width, widthMode, height, heightMode) => {
        if (!content.wraps || widthMode === Yoga.MEASURE_MODE_UNDEFINED || width >= content.width) {
            return { width: content.width, height: content.height };
        }
        const lines = Math.ceil(content.width / Math.max(width, 1));
        return { width, height: lines * content.height };
    };
}

function build(config, description) {
    const node = Yoga.Node.create(config);
    for (const [key, value] of Object.entries(description.style ?? {})) applyStyle(node, key, value);
    if (description.measure) node.setMeasureFunc(measureOf(description.measure));
    (description.children ?? []).forEach((child, i) => node.insertChild(build(config, child), i));
    return node;
}

function frames(node, out) {
    const layout = node.getComputedLayout();
    out.push([layout.left, layout.top, layout.width, layout.height]);
    for (let i = 0; i < node.getChildCount(); i++) frames(node.getChild(i), out);
    return out;
}

const [casesPath, expectedPath] = process.argv.slice(2);
const cases = JSON.parse(readFileSync(casesPath, 'utf8'));
const config = Yoga.Config.create();
config.setPointScaleFactor(1);
const expected = {};
for (const c of cases) {
    if (c.name in expected) throw new Error(`two cases named ${c.name}`);
    const root = build(config, c.root);
    root.calculateLayout(c.width ?? undefined, c.height ?? undefined, Yoga.DIRECTION_LTR);
    expected[c.name] = frames(root, []);
    root.freeRecursive();
}
writeFileSync(expectedPath, JSON.stringify(expected) + '\n');

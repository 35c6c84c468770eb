// React Native's Babel transformer, with the few changes "windows" needs in react-native's
// own modules where they choose by platform between iOS and Android only and would give
// "windows" nothing: there, "windows" takes the iOS path (the text input components and
// their focus commands, which this platform provides under the iOS names).
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const upstream = require('@react-native/metro-babel-transformer');

const takesTheIOSPath = [
  'react-native/Libraries/Components/TextInput/TextInput.js',
  'react-native/Libraries/Components/TextInput/TextInputState.js',
];

// `Platform.OS === 'ios'` becomes `Platform.OS !== 'android'`.
function iosPathForWindows({types: t}) {
  const isPlatformOS = (node) =>
    t.isMemberExpression(node) &&
    t.isIdentifier(node.object, {name: 'Platform'}) &&
    t.isIdentifier(node.property, {name: 'OS'});
  return {
    visitor: {
      BinaryExpression(expression) {
        const {node} = expression;
        if (node.operator === '===' && isPlatformOS(node.left) && t.isStringLiteral(node.right, {value: 'ios'})) {
          expression.replaceWith(t.binaryExpression('!==', node.left, t.stringLiteral('android')));
        }
      },
    },
  };
}

const ownKey = crypto.createHash('sha1').update(fs.readFileSync(__filename)).digest('hex');

module.exports = {
  ...upstream,
  transform(args) {
    const filename = args.filename.split('\\').join('/');
    if (!takesTheIOSPath.some((file) => filename.endsWith(file))) {
      return upstream.transform(args);
    }
    return upstream.transform({...args, plugins: [...(args.plugins ?? []), iosPathForWindows]});
  },
  getCacheKey() {
    return `${upstream.getCacheKey ? upstream.getCacheKey() : ''}:${ownKey}`;
  },
};

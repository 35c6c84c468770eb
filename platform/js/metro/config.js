// The Metro configuration of a "windows" bundle: React Native's defaults, with the
// platform's resolution (resolveRequest.js), its transformer (transformer.js), a cache of
// our choosing and no file watcher.
'use strict';

const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const {createRequire} = require('node:module');
const {makeResolveRequest} = require('./resolveRequest');

const projectNodeModules = fs.realpathSync(path.resolve(__dirname, '../../../node_modules'));
const overridesRoot = fs.realpathSync(path.resolve(__dirname, '../overrides'));
const projectRequire = createRequire(path.join(projectNodeModules, 'project.js'));

const isInside = (file, folder) => file === folder || file.startsWith(folder + path.sep);

// The app's root: the nearest folder above the entry with a package.json, else its folder.
function appRootOf(entry) {
  for (let folder = path.dirname(entry); ; folder = path.dirname(folder)) {
    if (fs.existsSync(path.join(folder, 'package.json'))) {
      return folder;
    }
    if (path.dirname(folder) === folder) {
      return path.dirname(entry);
    }
  }
}

// The node_modules folders an app sees walking up from its root.
function nodeModulesAbove(folder) {
  const found = [];
  for (;;) {
    const candidate = path.join(folder, 'node_modules');
    if (fs.existsSync(candidate)) {
      found.push(fs.realpathSync(candidate));
    }
    if (path.dirname(folder) === folder) {
      return found;
    }
    folder = path.dirname(folder);
  }
}

// Metro's transform cache does not cover an app's own Babel configuration: its hash joins
// the cache version.
function babelConfigHash(root) {
  const hash = crypto.createHash('sha1');
  for (const name of ['.babelrc', '.babelrc.js', 'babel.config.js', 'babel.config.json']) {
    const file = path.join(root, name);
    if (fs.existsSync(file)) {
      hash.update(`${name}\0${fs.readFileSync(file)}\0`);
    }
  }
  return hash.digest('hex').slice(0, 16);
}

const silentReporter = {
  update(event) {
    if (event.type === 'transformer_load_failed') {
      process.stderr.write(`${event.error}\n`);
    }
  },
};

function makeConfig({entry, cacheDir}) {
  const {getDefaultConfig, mergeConfig} = projectRequire('@react-native/metro-config');
  const {FileStore} = projectRequire('metro-cache');
  const metroResolver = projectRequire('metro-resolver');
  const reactNativeRoot = fs.realpathSync(
    path.dirname(projectRequire.resolve('react-native/package.json')),
  );
  const appRoot = fs.realpathSync(appRootOf(entry));
  // Every file Metro may resolve to must be in its file map.
  const watchFolders = [appRoot, ...nodeModulesAbove(appRoot), projectNodeModules, overridesRoot].filter(
    (folder, index, all) =>
      all.indexOf(folder) === index && !all.some((other) => other !== folder && isInside(folder, other)),
  );
  fs.mkdirSync(path.join(cacheDir, 'file-map'), {recursive: true});
  return mergeConfig(getDefaultConfig(appRoot), {
    projectRoot: appRoot,
    watchFolders,
    resetCache: false,
    cacheVersion: `quillet-1:${babelConfigHash(appRoot)}`,
    cacheStores: [new FileStore({root: path.join(cacheDir, 'transform')})],
    fileMapCacheDirectory: path.join(cacheDir, 'file-map'),
    reporter: silentReporter,
    resolver: {
      platforms: ['windows', 'ios', 'android'],
      useWatchman: false,
      // Metro hides every __tests__ folder by default; only node_modules' are hidden here,
      // so that an app of one's own may live in one.
      blockList: [/\/node_modules\/.*\/__tests__\/.*/],
      nodeModulesPaths: [projectNodeModules],
      resolveRequest: makeResolveRequest({projectNodeModules, reactNativeRoot, overridesRoot, metroResolver}),
    },
    transformer: {
      babelTransformerPath: require.resolve('./transformer'),
      // By absolute path: an asset's module then finds the one registry Image reads,
      // wherever the asset lies.
      assetRegistryPath: path.join(reactNativeRoot, 'Libraries/Image/AssetRegistry.js'),
    },
    watcher: {healthCheck: {enabled: false}, unstable_autoSaveCache: {enabled: false}},
  });
}

module.exports = {makeConfig, projectRequire, projectNodeModules};

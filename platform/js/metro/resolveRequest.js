// How a "windows" bundle finds its modules, on top of Metro's own resolution:
// - the platform's override folder lies over react-native's folder: a module there replaces
//   react-native's module of the same path, or supplies the "windows" variant of one that
//   react-native ships only for iOS and Android; whatever the override folder lacks comes
//   from react-native. An override reaches the original it wraps by the original's explicit
//   file name ("./Dimensions.js"), which no override file has.
// - react, react-native, scheduler and @react-native/* exist once in a bundle: an app that
//   carries a copy of its own still gets the one react-native itself uses.
// Metro caches each answer per (folder of the asking file, request, platform), so an
// answer depends on the asking file's folder only.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

const singletons = new Set(['react', 'react-native', 'scheduler']);
const isSingleton = (name) => singletons.has(name) || name.startsWith('@react-native/');
const isRelative = (request) => /^\.\.?(?:\/|$)/.test(request);
const isInside = (file, folder) => file === folder || file.startsWith(folder + path.sep);

function packageNameOf(request) {
  if (isRelative(request) || path.isAbsolute(request) || request.startsWith('#')) {
    return null;
  }
  const parts = request.split('/');
  return request.startsWith('@') ? parts.slice(0, 2).join('/') : parts[0];
}

function foldersUnder(root) {
  const folders = new Set();
  const walk = (folder) => {
    folders.add(folder);
    for (const entry of fs.readdirSync(folder, {withFileTypes: true})) {
      if (entry.isDirectory()) {
        walk(path.join(folder, entry.name));
      }
    }
  };
  if (fs.existsSync(root)) {
    walk(root);
  }
  return folders;
}

function makeResolveRequest({projectNodeModules, reactNativeRoot, overridesRoot, metroResolver}) {
  const overrideFolders = foldersUnder(overridesRoot);
  const pinnedOrigin = path.join(reactNativeRoot, 'index.js');
  const isNotFound = (error) =>
    error instanceof metroResolver.FailedToResolvePathError ||
    error instanceof metroResolver.FailedToResolveNameError;

  // An override file acts as if it lay at the same place in react-native's folder.
  const logical = (file) =>
    isInside(file, overridesRoot) ? reactNativeRoot + file.slice(overridesRoot.length) : file;

  // `target` is a path without extension inside react-native's folder.
  function resolveInReactNative(context, target, platform) {
    const override = overridesRoot + target.slice(reactNativeRoot.length);
    if (overrideFolders.has(path.dirname(override)) || overrideFolders.has(override)) {
      try {
        return context.resolveRequest(context, override, platform);
      } catch (error) {
        if (!isNotFound(error)) {
          throw error;
        }
      }
    }
    return context.resolveRequest(context, target, platform);
  }

  return function resolveRequest(context, request, platform) {
    const origin = logical(context.originModulePath);
    if (isRelative(request) && isInside(origin, reactNativeRoot)) {
      const target = path.resolve(path.dirname(origin), request);
      if (isInside(target, reactNativeRoot)) {
        return resolveInReactNative(context, target, platform);
      }
    }
    const name = packageNameOf(request);
    if (name === 'react-native' && request !== name) {
      return resolveInReactNative(
        context,
        path.join(reactNativeRoot, request.slice(name.length + 1)),
        platform,
      );
    }
    if (name && isSingleton(name) && !isInside(origin, projectNodeModules)) {
      try {
        return context.resolveRequest({...context, originModulePath: pinnedOrigin}, request, platform);
      } catch (error) {
        // Not one of react-native's own: the app's copy is the only one.
        if (!isNotFound(error)) {
          throw error;
        }
      }
    }
    return context.resolveRequest(context, request, platform);
  };
}

module.exports = {makeResolveRequest};

/**
 * React DevTools' settings are kept by the optional native module of that name, as on
 * Android; without it they are not kept.
 *
 * @flow strict-local
 */

module.exports = require('./ReactDevToolsSettingsManager.android');

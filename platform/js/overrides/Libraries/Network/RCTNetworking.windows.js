/**
 * Requests go to the native Networking module in the iOS form. The module is looked up
 * when the first request is made, not when this file loads, so that an app (or a
 * development bundle, which loads this at start) runs where there is none; a request
 * made then fails with an error that says so.
 *
 * @flow strict-local
 */

import type {RequestBody} from './convertRequestBody';
import type {NativeResponseType} from './XMLHttpRequest';

import RCTDeviceEventEmitter from '../EventEmitter/RCTDeviceEventEmitter';
import * as TurboModuleRegistry from '../TurboModule/TurboModuleRegistry';
import convertRequestBody from './convertRequestBody';

function networking(): $FlowFixMe {
  return TurboModuleRegistry.getEnforcing<$FlowFixMe>('Networking');
}

const RCTNetworking = {
  addListener(eventType: string, listener: (...Array<$FlowFixMe>) => mixed, context?: mixed): $FlowFixMe {
    return RCTDeviceEventEmitter.addListener(eventType, listener, context);
  },

  sendRequest(
    method: string,
    trackingName: ?string,
    url: string,
    headers: {...},
    data: RequestBody,
    responseType: NativeResponseType,
    incrementalUpdates: boolean,
    timeout: number,
    callback: (requestId: number) => void,
    withCredentials: boolean,
  ) {
    const body = convertRequestBody(data);
    networking().sendRequest(
      {
        method,
        url,
        data: {...body, trackingName},
        headers,
        responseType,
        incrementalUpdates,
        timeout,
        withCredentials,
      },
      callback,
    );
  },

  abortRequest(requestId: number) {
    networking().abortRequest(requestId);
  },

  clearCookies(callback: (result: boolean) => void) {
    networking().clearCookies(callback);
  },
};

export default RCTNetworking;

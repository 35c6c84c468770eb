// react-native-device-info as its README uses it: the device's and the application's facts,
// by constant, promise and synchronous call, and the battery's hook. Each fact is shown and
// printed as "fact NAME=VALUE".
import React, {useEffect, useState} from 'react';
import {AppRegistry, ScrollView, Text} from 'react-native';
import DeviceInfo, {getManufacturer, getUniqueId, useBatteryLevel} from 'react-native-device-info';

function App() {
  const [facts, setFacts] = useState({});
  const batteryLevel = useBatteryLevel();
  useEffect(() => {
    (async () => {
      const found = {
        model: DeviceInfo.getModel(),
        brand: DeviceInfo.getBrand(),
        systemVersion: DeviceInfo.getSystemVersion(),
        application: DeviceInfo.getApplicationName(),
        version: DeviceInfo.getReadableVersion(),
        deviceType: DeviceInfo.getDeviceType(),
        tablet: String(DeviceInfo.isTablet()),
        deviceName: await DeviceInfo.getDeviceName(),
        totalMemory: String(await DeviceInfo.getTotalMemory()),
        usedMemory: String((await DeviceInfo.getUsedMemory()) > 0),
        uniqueId: await getUniqueId(),
        uniqueIdSync: DeviceInfo.getUniqueIdSync(),
        manufacturer: await getManufacturer(),
        abis: (await DeviceInfo.supportedAbis()).join(','),
        totalDisk: String((await DeviceInfo.getTotalDiskCapacity()) > 0),
        freeDisk: String(DeviceInfo.getFreeDiskStorageSync() > 0),
        baseOs: await DeviceInfo.getBaseOs(),
        emulator: String(await DeviceInfo.isEmulator()),
        // A phone's fact a desktop has not: the package's unknown value.
        carrier: await DeviceInfo.getCarrier(),
      };
      for (const [name, value] of Object.entries(found)) {
        console.log(`fact ${name}=${value}`);
      }
      setFacts(found);
    })();
  }, []);
  return (
    <ScrollView>
      {Object.entries({...facts, battery: String(batteryLevel)}).map(([name, value]) => (
        <Text key={name} accessibilityLabel={`${name}: ${value}`}>
          {name}: {value}
        </Text>
      ))}
    </ScrollView>
  );
}

AppRegistry.registerComponent('Quillet', () => App);

// A field that keeps digits only, as a page-number field does, and a second, uncontrolled
// one; what the first submits is shown in its placeholder.
import {useState} from 'react';
import {AppRegistry, TextInput, View} from 'react-native';

function Form() {
    const [digits, setDigits] = useState('12');
    const [submitted, setSubmitted] = useState('none');
    return (
        <View>
            <TextInput
                value={digits}
                placeholder={`submitted ${submitted}`}
                onChangeText={(text) => setDigits(text.replace(/[^0-9]/g, ''))}
                onSubmitEditing={({nativeEvent}) => setSubmitted(nativeEvent.text)}
            />
            <TextInput defaultValue="free" secureTextEntry />
        </View>
    );
}

AppRegistry.registerComponent('Form', () => Form);

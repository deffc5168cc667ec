// The key tables of the addressable-panel document: property key -> attribute and stored form.
// Keys are the spellings the property objects report, letter case as given.
#include "file_formats/IKAVPanel.h"

namespace {
using F = TKAVKeyForm;
} // namespace

// Row groups that several elements share, written once.
// clang-format off
// The four keys Key1 ... Key4 of one dotted address, each one octet of Attribute.
#define QELT_OCTET_KEYS(key, attribute)                                                                  \
    {key "1", attribute, F::kfOctet, "", 1}, {key "2", attribute, F::kfOctet, "", 2},                    \
    {key "3", attribute, F::kfOctet, "", 3}, {key "4", attribute, F::kfOctet, "", 4}
// The relations of an element that takes part in correlations.
#define QELT_CORRELATION_KEYS                                                                            \
    {"Correlation_IN1", "CorrelationIN1"}, {"Correlation_IN2", "CorrelationIN2"},                        \
    {"Correlation_OUT", "CorrelationOUT"}, {"Trouble_Correlation", "TroubleCorrelation"},                \
    {"Pre_Alarm_Correlation", "PreAlarmCorrelation"}
// The user key of a zone.
#define QELT_USER_KEY_KEYS                                                                               \
    {"User_Key", "UserKey"}, {"User_Key_Type", "UserKeyType"}, {"User_Key_Function", "UserKeyFunction"}
// clang-format on

// The panel property object's 74 names (three with spellings of their own: "MarketPlace",
// "Reset_inhibit", "PANEL_LOCK_REMOTE_READ").
QELT_KAV_KEY_TABLE(Panel, IKAVPanel::TXMLKAVPanelType,
                   {
                       {"Model", "Model"},
                       {"Panel_Name", "PanelName"},
                       {"Firmware_Version", "PanelFirmwareVersion"},
                       {"Database_Version", "DatabaseVersion"},
                       {"Version", "Version"},
                       {"TOLCDBVersion", "TOLCDBVersion"},
                       {"Start_Date", "StartDate"},
                       {"Last_Modified", "LastModified"},
                       {"AC_Fail_Delay", "ACFailDelay", F::kfPrefix, "sa"},
                       {"Annunciator_Class", "AnnunciatorClass"},
                       {"Auto_Signal_Silence", "AutoSignalSilence", F::kfPrefix, "si"},
                       {"In_Suite_Auto_Signal_Silence_Timer", "InSuiteAutoSignalSilenceTimer", F::kfPrefix,
                        "isss"},
                       {"Aux_Reset", "AuxReset"},
                       {"Daylight_Saving_Time", "DaylightSavings"},
                       {"Date", "Date"}, // no property sends it: the creation date stays as the new file wrote it
                       {"DST_ADjustment", "DSTAdjustment"},
                       {"DST_Start_Month", "DSTStartMonth"},
                       {"DST_End_Month", "DSTEndMonth"},
                       {"DST_Start_Week", "DSTStartWeek"},
                       {"DST_End_Week", "DSTEndWeek"},
                       {"DST_Start_Weekday", "DSTStartDay"},
                       {"DST_End_Weekday", "DSTEndDay"},
                       {"DST_Start_Hour", "DSTStartHour"},
                       {"DST_End_Hour", "DSTEndHour"},
                       {"Day_Start", "DayStart"},
                       {"Night_Start", "NightStart"},
                       {"Event_Notification", "EventNotification", F::kfPrefix, "en"},
                       QELT_OCTET_KEYS("Gateway", "Gateway"),
                       QELT_OCTET_KEYS("IP", "IP"),
                       QELT_OCTET_KEYS("SubNetMask", "SubNetMask"),
                       {"IPSettings", "", F::kfNotStored}, // the IP-configuration editor row
                       {"Language", "Language"},
                       {"MarketPlace", "MarketPlace"},
                       {"Number_of_Loops", "NumberOfLoop", F::kfPrefix, "nl"},
                       {"Positive_Alarm", "PositiveAlarm"},
                       {"Password", "Password", F::kfEnciphered},
                       {"Old_Password", "OldPassword", F::kfEnciphered},
                       {"Level_1_Password", "Level1Password", F::kfEnciphered},
                       {"Level_2_Password", "Level2Password", F::kfEnciphered},
                       {"Annunciator_Password", "AnnunciatorPassword", F::kfEnciphered},
                       {"Reset_inhibit", "ResetInhibit", F::kfPrefix, "ri"},
                       {"Connection_Type", "Connection", F::kfPrefix, "ct"},
                       {"Zone_Resound", "ZoneResound"},
                       {"User_Key_1_Type", "UserKey1Type"},
                       {"User_Key_2_Type", "UserKey2Type"},
                       {"User_Key_1_Enabled", "UserKey1Enabled"},
                       {"User_Key_2_Enabled", "UserKey2Enabled"},
                       {"Byte_Pool", "BytePool"},
                       {"PANEL_LOCK_REMOTE_READ", "PanelLockRemoteRead"},
                       {"Voltage", "Voltage", F::kfPrefix, "vo"},
                       {"StandAlone", "StandAlone"},
                       {"IPMode", "IPMode", F::kfPrefix, "m"},
                       {"Supervised_DHCP", "Supervised_DHCP"},
                       {"DNSMode", "DNSMode", F::kfPrefix, "m"},
                       QELT_OCTET_KEYS("Preffered_DNS_Server_IP", "Preferred_DNS_Server"),
                       QELT_OCTET_KEYS("Alternate_DNS_Server_IP", "Alternate_DNS_Server"),
                       {"Supervised_DNS", "Supervised_DNS"},
                       {"Baud", "BaudRate", F::kfPrefix, "br"},
                       {"Cloud_Connectivity", "Cloud_Connectivity"},
                   })

QELT_KAV_KEY_TABLE(Banner, IKAVPanel::TXMLKAVPanelType, {{"Line_1", "BannerLine1"}, {"Line_2", "BannerLine2"}})

QELT_KAV_KEY_TABLE(Contact, IKAVPanel::TXMLContactType,
                   {
                       {"Contact_Name", "Name"},
                       {"Address_Line_1", "Address1"},
                       {"Address_Line_2", "Address2"},
                       {"City", "City"},
                       {"State", "State"},
                       {"Postal_Code", "PostalCode"},
                       {"Country", "Country"},
                       {"Phone", "Phone"},
                       {"Fax", "FAX"},
                       {"E_Mail_Address", "Email"},
                   })

QELT_KAV_KEY_TABLE(Comment, IKAVPanel::TXMLCommentType, {{"Comment", "Comment", F::kfLineBreaks}})

QELT_KAV_KEY_TABLE(Zone, IKAVPanel::TXMLZoneType,
                   {
                       {"ZoneName", "ZoneName"},
                       {"Zone_Type", "ZoneType", F::kfPrefix, "sz"},
                       QELT_CORRELATION_KEYS,
                       QELT_USER_KEY_KEYS,
                       {"Message_Line_1", "MessageLine1"},
                       {"Message_Line_2", "MessageLine2"},
                       {"Coder1", "Coder1"},
                       {"Coder2", "Coder2"},
                       {"Coder3", "Coder3"},
                       {"Coder4", "Coder4"},
                   })

QELT_KAV_KEY_TABLE(NACZone, IKAVPanel::TXMLNACZoneType,
                   {
                       {"Description", "NACName"},
                       {"NAC_Type", "NACType", F::kfPrefix, "nt"},
                       {"NAC_Class", "NACClass"},
                       {"Message_Line_1", "MessageLine1"},
                       {"Message_Line_2", "MessageLine2"},
                       QELT_CORRELATION_KEYS,
                       {"Zone", "Zone"},
                       QELT_USER_KEY_KEYS,
                       {"Byte_Pool", "BytePool"},
                   })

QELT_KAV_KEY_TABLE(Event, IKAVPanel::TXMLEventType,
                   {
                       {"Event", "Name"},
                       {"LCD", "LCD"},
                       {"Printer", "Printer"},
                       {"CID", "CID"},
                       {"Telco_Account", "Account", F::kfPrefix, "at"},
                       {"IP_Account", "IPAccount", F::kfIPAccountList},
                   })

QELT_KAV_KEY_TABLE(Dialer, IKAVPanel::TXMLDialerType,
                   {
                       {"Dialer_Mode", "Mode", F::kfPrefix, "sd"},
                       {"Rings_To_Answer", "AnswerOnRingNumber"},
                       {"Transmission_Test_Frequency", "TransmissionTestFrequency"},
                       {"Transmission_Test_Time", "TransmissionTestTime"},
                       {"Ring_Type", "RingTypeToAnswer"},
                       {"Line_1_Dialing", "PulseDialing1"},
                       {"Line_2_Dialing", "PulseDialing2"},
                       {"GROUND_FAULT", "GroundFault"},
                       {"BLIND_CALL_DIAL", "BlindCallDial"},
                       {"Calling_Party_Disconnect", "CallingPartyDisconnect"},
                       {"Dial_Tone_TimeOut", "DialToneTimeOut"},
                       {"Line_1_Cut_Duration", "LineCut1Duration"},
                       {"Line_2_Cut_Duration", "LineCut2Duration"},
                       {"Byte_Pool", "BytePool"},
                       {"Advance_Configuration", "AdvanceConfiguration"},
                       {"DTML_Level", "DTML_Level", F::kfPrefix, "ml"},
                       {"DTMT_Level", "DTMT_Level", F::kfPrefix, "mt"},
                       // Kept by the panel's binding although no addressable group publishes them.
                       {"Phone_Number", "PhoneNumber"},
                       {"CallBack_Enable", "CallBackRequired"},
                       {"CallBack_Number", "CallBackPhone"},
                       {"Addr_AC_Fail_Delay", "AC_Fail_Delay", F::kfPrefix, "fd"},
                       {"Swinger_Shutdown", "SwingerShutdown"},
                       {"Refresh_Rate", "RefreshRate"},
                   })

QELT_KAV_KEY_TABLE(Account, IKAVPanel::TXMLAccountType,
                   {
                       {"Primary_Phone", "PrimaryPhone"},
                       {"Secondary_Phone", "SecondaryPhone"},
                       {"Event_Format", "Format", F::kfPrefix, "rf"},
                       {"Account_ID", "AccountCode"},
                       {"Retry_Time", "RetryTime"},
                       {"Retry_Count", "RetryCount"},
                       {"Send_Restoral", "AccountRestoration"},
                       {"Account_Reporting", "AccountReporting"},
                       {"Account_Restoration", "AccountRestoration"}, // a second name of Send_Restoral's attribute
                   })

QELT_KAV_KEY_TABLE(IPDialer, IKAVPanel::TXMLIPDialerType,
                   {
                       {"Receiver_Type", "ReceiverType"},
                       {"Receiver_Number", "ReceiverNumber"},
                       {"Line_Number", "LineNumber"},
                       {"Hello_Time", "HelloTime"},
                       {"Time_Out", "TimeOut"},
                       {"Byte_Pool", "BytePool"},
                       {"IP_Receiver", "IPReceiver", F::kfPrefix, "rt"},
                       {"Protocol", "Protocol", F::kfPrefix, "pt"},
                       {"Maximum_Attempts", "MaximumAttempts"},
                       {"Normal_Message", "NormalMessage"},
                       {"Abnormal_Message", "AbnormalMessage"},
                       {"Mask_Out_Monitor_Events", "MaskOutEvents"},
                       {"DNIS", "DNIS"},
                       {"DNIS_Num", "DNISNum"},
                       {"Test_Mode", "TestMode"},
                       {"Transmission_Test_Frequency", "TransmissionTestFrequency"},
                       {"Transmission_Test_Time", "TransmissionTestTime"},
                   })

QELT_KAV_KEY_TABLE(IPAccount, IKAVPanel::TXMLIPAccountType,
                   {
                       {"Account_ID", "Number"},
                       QELT_OCTET_KEYS("IP", "IP"),
                       {"TCP_IP_Port", "TCPIPPort"},
                       {"Account_Restoration", "AccountRestoration"},
                       {"Account_Reporting", "AccountReporting"},
                       {"Receiver_Account_Code", "ReceiverAccountCode"},
                       {"Secure_Communication", "SecureCommunication"},
                       {"Encryption_Key", "EncryptionKey", F::kfEnciphered},
                       {"Response_Time", "ResponseTime"},
                       {"Sec_Receiver_Account_Code", "SecReceiverAccountCode"},
                       {"SecReceiver", "SecondaryReceiver"},
                       QELT_OCTET_KEYS("SecIP", "SecIP"),
                       {"Sec_TCP_IP_Port", "SecTCPIPPort"},
                       {"Sec_Secure_Communication", "SecSecureCommunication"},
                       {"Sec_Encryption_Key", "SecEncryptionKey", F::kfEnciphered},
                       {"Sec_Response_Time", "SecResponseTime"},
                   })

// The off-premises defaults' relation properties are not stored; their refresh gets fixed answers.
QELT_KAV_KEY_TABLE(OffPremises, IKAVPanel::TXMLOffPremisesDefaultType,
                   {
                       {"Swinger_Shut_Down", "SwingerShutDown"},
                       {"Byte_Pool", "BytePool"},
                       {"Correlation_IN1", "0", F::kfFixed},
                       {"Correlation_IN2", "0", F::kfFixed},
                       {"Correlation_OUT", "0", F::kfFixed},
                       {"Trouble_Correlation", "0", F::kfFixed},
                       {"Pre_Alarm_Correlation", "0", F::kfFixed},
                       {"User_Key", "0", F::kfFixed},
                       {"User_Key_Type", "NACs", F::kfFixed},
                       {"User_Key_Function", "0", F::kfFixed},
                       {"Message_Line_1", "", F::kfFixed},
                       {"Message_Line_2", "", F::kfFixed},
                   })

QELT_KAV_KEY_TABLE(Modem, IKAVPanel::TXMLModemType,
                   {
                       {"Phone_Number", "PhoneNumber"},
                       {"CallBack_Enable", "CallBackEnable"},
                       {"CallBack_Number", "CallBackNumber"},
                       {"Refresh_Rate", "RefreshRate"},
                   })

QELT_KAV_KEY_TABLE(TCPIP, IKAVPanel::TXMLTCPIPType,
                   {
                       QELT_OCTET_KEYS("IP", "IP"),
                       {"TCP_IP_Port", "TCPIPPort"},
                       {"Refresh_Rate", "RefreshRate"},
                   })

QELT_KAV_KEY_TABLE(ComPort, IKAVPanel::TXMLComPortType,
                   {
                       {"Com_Port_Number", "ComPortNumber"},
                       {"Baud", "Baud", F::kfPrefix, "br"},
                       {"DataBits", "DataBits"},
                       {"Parity", "Parity", F::kfPrefix, "pr"},
                       {"StopBits", "StopBits"},
                       {"Refresh_Rate", "RefreshRate"},
                   })

QELT_KAV_KEY_TABLE(Printer, IKAVPanel::TXMLPrinterType,
                   {
                       {"DeviceType", "Device_Type", F::kfPrefix, "pt"},
                       {"Byte_Pool", "BytePool"},
                   })

QELT_KAV_KEY_TABLE(SystemEvent, IKAVPanel::TXMLSystemEventType,
                   {
                       {"Event", "Name"},
                       {"ID", "ID"},
                       {"Description", "Description"},
                       {"Byte_Pool", "BytePool"},
                       QELT_CORRELATION_KEYS,
                       {"Zone", "Zone"},
                       {"User_Key", "UserKey"},
                       {"User_Key_Function", "UserKeyFunction"},
                   })

QELT_KAV_KEY_TABLE(Annunciator, IKAVPanel::TXMLAnnunciatorType,
                   {
                       {"Annunciator_Type", "AnnunciatorType"},
                       {"Expanders", "Expanders", F::kfPrefix, "ne"},
                       {"Message_Line_1", "LabelLine1"},
                       {"Message_Line_2", "LabelLine2"},
                       {"Byte_Pool", "BytePool"},
                   })

// The correlation name is written here and read back from the extension document only.
QELT_KAV_KEY_TABLE(Correlation, IKAVPanel::TXMLCorrelationType,
                   {
                       {"Activation_Count", "ActivationCount"},
                       {"Delay", "Delay"},
                       {"InSuite_Signal_Silence", "InSuiteSignalSilence"},
                       {"Correlation_Name", "Description", F::kfWriteOnly},
                   })

QELT_KAV_KEY_TABLE(Loop, IKAVPanel::TXMLLoopType,
                   {
                       {"Mapping", "Mapping"},
                       {"Loop_Class", "LoopClass"},
                       {"Fast_Group_Range", "FastGroupRange", F::kfPrefix, "gr"},
                   })

QELT_KAV_KEY_TABLE(UserKey, IKAVPanel::TXMLUserKeyType,
                   {
                       {"Id", "Id", F::kfReadOnly},
                       {"User_Key_Function", "UserKeyFunction", F::kfPrefix, "uf"},
                       {"Correlation_Groups", "CorrelationGroups"},
                       {"Correlation_Devices", "CorrelationDevices"},
                   })

QELT_KAV_KEY_TABLE(CMSSetting, IKAVPanel::TXMLCMSSettingType, {{"CMS_Path", "CMSPath", F::kfPrefix, "cp"}})

#undef QELT_OCTET_KEYS
#undef QELT_CORRELATION_KEYS
#undef QELT_USER_KEY_KEYS

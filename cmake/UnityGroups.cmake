# The units of the core and the windows (qelt_library_code in BuildSpeed.cmake): each call names
# files compiled together, paths below the source folder. A file in no group (a new one, or one whose
# file-local names clash with another's) is compiled alone. A group may hold files of the same
# library only, and only files whose file-local names (in anonymous namespaces, static) differ.

qelt_unity_group(comm/CommLine.cpp comm/CommOperations.cpp comm/CommunicationModel.cpp
                 comm/ComportModel.cpp)
qelt_unity_group(comm/ConvDialerMap.cpp comm/ConvEventCodes.cpp)
qelt_unity_group(comm/ConvFields.cpp comm/ConvFrame.cpp comm/ConvPacketText.cpp
                 comm/ConvRequests.cpp)
qelt_unity_group(comm/ConvStatus.cpp comm/ConvStatusObjects.cpp comm/HayesModem.cpp
                 comm/IntervalTimer.cpp comm/KAVChainHelpers.cpp comm/KAVCipher.cpp
                 comm/KAVCommStatusLog.cpp comm/KAVCommTypes.cpp)
qelt_unity_group(comm/KAVFrame.cpp comm/KAVPacketDump.cpp
                 comm/KAVPanelCodes.cpp comm/KAVPort.cpp comm/KAVReadChain.cpp
                 comm/KAVRecordDispatch.cpp comm/KAVReportChain.cpp)
qelt_unity_group(comm/KAVSessionChains.cpp comm/KAVStatusChain.cpp)
qelt_unity_group(comm/KAVWriteChain.cpp comm/KAVWriteValidation.cpp)
qelt_unity_group(comm/KAVWriteValidationRules.cpp comm/OneShotTimer.cpp comm/PleaseWait.cpp
                 comm/SimpleTFTServer.cpp)
qelt_unity_group(comm/TFTPPacket.cpp comm/TFTPServedFile.cpp comm/TFTPServer.cpp
                 comm/TFTPTransfer.cpp comm/flog.cpp comm/uKAVCommunication.cpp
                 comm/uKAVCommunicationRequests.cpp comm/uKAVDialerComm.cpp)
qelt_unity_group(comm/uKAVPanelCheck.cpp comm/uKAVSerialComm.cpp comm/uKAVSessionConnect.cpp
                 comm/uKAVSessionErrors.cpp comm/uKAVSessionManager.cpp comm/uKAVTcpIpComm.cpp
                 users/ArchiveDialogsModel.cpp users/BaseSecurityDetailsModel.cpp)
qelt_unity_group(devices/DefaultDevicesSetup.cpp devices/DetectorRecordConversions.cpp
                 devices/DeviceCatalog.cpp devices/DeviceRecordCatalog.cpp)
qelt_unity_group(devices/DeviceRecordConversions.cpp devices/DeviceStorage.cpp
                 devices/EventNotification.cpp devices/ICatalogBindings.cpp)
qelt_unity_group(devices/InternalPoints.cpp devices/KAVDeviceStorage.cpp
                 devices/KAVDocumentDeviceStorage.cpp devices/LoopDeviceRules.cpp
                 devices/MappingFunctions.cpp devices/PropDetector.cpp devices/PropDevice.cpp
                 devices/PropDeviceValues.cpp)
qelt_unity_group(devices/PropModule.cpp devices/RecordLayout.cpp panels/ConvLinkGroups.cpp
                 panels/ConvPanel.cpp panels/ConvPanelBinding.cpp panels/ConvPanelFiles.cpp
                 panels/ConvPanelShared.cpp panels/DataCompatibility.cpp)
qelt_unity_group(diagnostics/DeviceMismatches.cpp diagnostics/DiagnosticsEnvironment.cpp)
qelt_unity_group(diagnostics/DiagnosticsKeepers.cpp diagnostics/DiagnosticsPresenter.cpp
                 diagnostics/DiagnosticsRead.cpp diagnostics/IAnalogStatus.cpp
                 diagnostics/IDeviceStatusHistory.cpp diagnostics/IMessageCounters.cpp
                 diagnostics/LoopMap.cpp diagnostics/LoopStatusHistoryModel.cpp)
qelt_unity_group(diagnostics/MappingColours.cpp diagnostics/MappingEnvironment.cpp
                 diagnostics/MappingPresenter.cpp diagnostics/uDiagnostics_Advanced.cpp)
qelt_unity_group(diagnostics/uDiagnostics_DeviceHistory.cpp diagnostics/uDiagnostics_Globals.cpp
                 diagnostics/uDiagnostics_ListSort.cpp diagnostics/uDiagnostics_LoopProgress.cpp)
qelt_unity_group(diagnostics/uDiagnostics_LoopStatusHistory.cpp
                 diagnostics/uDiagnostics_MappingErrors.cpp)
qelt_unity_group(diagnostics/uDiagnostics_SystemStatus.cpp reports/BandReport.cpp)
qelt_unity_group(editors/IPRules.cpp editors/KAVSystemEventShown.cpp)
qelt_unity_group(editors/LoopDeviceSerial.cpp editors/ModelFamilyPrefix.cpp)
qelt_unity_group(editors/NotificationMerge.cpp editors/ObjectInspectorModel.cpp
                 editors/ProjectValidationXML.cpp editors/PropChangeAdapter.cpp
                 editors/PropEditorModel.cpp editors/PropListEditorModel.cpp
                 editors/RelationModel.cpp editors/UserKeyModel.cpp)
qelt_unity_group(editors/ValidateProject.cpp editors/ZoneModel.cpp diagnostics/ComparisonGrid.cpp
                 diagnostics/ComparisonPresenter.cpp)
qelt_unity_group(facia/FaciaModel.cpp facia/FaciaTables.cpp)
qelt_unity_group(facia/InterlockProps.cpp facia/InterlockRules.cpp facia/Interlocks.cpp
                 facia/KAVPanelPage.cpp)
qelt_unity_group(facia/StatusFacia.cpp facia/UL864DeviceRules.cpp training/MacroFile.cpp
                 training/Training.cpp training/TrainingInstall.cpp training/TrainingMode.cpp
                 training/TrainingWindows.cpp)
qelt_unity_group(file_formats/IKAVPanel.cpp file_formats/IKAVPanelCipher.cpp
                 file_formats/IKAVPanelDeviceKeys.cpp file_formats/IKAVPanelDeviceStore.cpp
                 file_formats/IKAVPanelExtension.cpp file_formats/IKAVPanelItems.cpp
                 file_formats/IKAVPanelKeyTables.cpp file_formats/IKAVPanelKeys.cpp)
qelt_unity_group(file_formats/ILoopProgress.cpp file_formats/ILoopStatus.cpp
                 file_formats/IMappingErrors.cpp file_formats/IProject.cpp file_formats/IStatus.cpp
                 file_formats/KAVConversions.cpp file_formats/XMLBinding.cpp
                 file_formats/XMLDocument.cpp)
qelt_unity_group(file_formats/XmlTransform.cpp file_formats/XmlTransformRead.cpp
                 devices/ActualDeviceRecord.cpp devices/AllocationTable.cpp devices/BlockCopy.cpp
                 devices/ConfiguredDevice.cpp devices/ConfiguredDeviceRelations.cpp
                 devices/DefaultDevicesComponent.cpp)
qelt_unity_group(foundation/Beep.cpp foundation/ComPortMap.cpp foundation/Crypto.cpp
                 foundation/DeferredDispatcher.cpp foundation/DisplayText.cpp
                 foundation/EnumInfo.cpp foundation/HelpAddress.cpp foundation/HelpTopics.cpp)
qelt_unity_group(foundation/IniFile.cpp foundation/KAVFiles.cpp foundation/LanguageModule.cpp
                 foundation/ProgramTitle.cpp foundation/Progress.cpp foundation/ProgressModel.cpp
                 foundation/PropertyType.cpp foundation/QELTGlobal.cpp)
qelt_unity_group(foundation/QELTGlobalConvert.cpp foundation/QELTGlobalFiles.cpp
                 foundation/RegIniComponent.cpp foundation/SafeWrite.cpp)
qelt_unity_group(foundation/SettingsStore.cpp foundation/StringResource.cpp
                 foundation/UserPrompt.cpp foundation/WebHelpModel.cpp)
qelt_unity_group(foundation/XMLTemplates.cpp foundation/XMLTemplatesCatalog.cpp
                 foundation/XMLTemplatesCatalogData.cpp foundation/XMLTemplatesConv.cpp)
qelt_unity_group(foundation/XMLTemplatesConvReportTransforms.cpp
                 foundation/XMLTemplatesDifference.cpp foundation/XMLTemplatesKAV.cpp
                 foundation/XMLTemplatesKAVEvents.cpp)
qelt_unity_group(foundation/XMLTemplatesKAVNew.cpp foundation/XMLTemplatesKAVReportTransforms.cpp)
qelt_unity_group(foundation/XMLTemplatesRefresh.cpp foundation/XMLTemplatesReportTransforms.cpp
                 foundation/XMLTemplatesWrite.cpp foundation/crc.cpp)
qelt_unity_group(foundation/uT_BitA.cpp property_model/DocNotifier.cpp
                 property_model/PropBaseRegistry.cpp property_model/PropRegister.cpp
                 property_model/PropertyAccount.cpp property_model/PropertyComPort.cpp
                 property_model/PropertyComponent.cpp property_model/PropertyConvItems.cpp)
qelt_unity_group(main/AboutModel.cpp main/ConnectionControl.cpp)
qelt_unity_group(main/ConvCommunicationMenu.cpp main/ConvLinkEvents.cpp)
qelt_unity_group(main/DialerExportCommands.cpp main/DifferenceCommand.cpp main/HelpCatalog.cpp
                 main/InputIdleClock.cpp)
qelt_unity_group(main/LogonFlow.cpp main/MainSession.cpp main/MainWindowHelp.cpp
                 main/MainWindowModel.cpp main/MainWindowWiring.cpp main/MapEnvironment.cpp
                 main/MenuStateModel.cpp main/NodeNumbers.cpp)
qelt_unity_group(main/PanelView.cpp main/ProjectMenu.cpp)
qelt_unity_group(main/ProjectMenuBinding.cpp main/ProjectTreeModel.cpp)
qelt_unity_group(main/QELTStartup.cpp main/ReadWriteCommands.cpp)
qelt_unity_group(main/ReportCommands.cpp main/ReportLaunchers.cpp main/SessionCommands.cpp
                 main/SingleInstance.cpp main/StatusDiagnostic.cpp main/TrainingMenu.cpp
                 main/TransferFirmwareCommand.cpp main/TreeSelection.cpp)
qelt_unity_group(main/TreeSelectionActions.cpp editors/CoderDigits.cpp editors/CorrelationModel.cpp
                 editors/DaylightSavingModel.cpp editors/EditorLayout.cpp
                 editors/EvNotificationMultiSelectModel.cpp editors/EventNotificationModel.cpp
                 editors/IPAccountText.cpp)
qelt_unity_group(panels/DataCompatibilityShared.cpp panels/DataCompatibilitySteps10.cpp)
qelt_unity_group(panels/DataCompatibilitySteps4.cpp panels/KAVBlockLayout.cpp)
qelt_unity_group(panels/KAVBlockPanel.cpp panels/KAVBlockPanelAdapter.cpp
                 panels/KAVBlockSaveAll.cpp panels/KAVDeviceList.cpp)
qelt_unity_group(panels/KAVDialerBlock.cpp panels/KAVInternalPoint.cpp panels/KAVPanel.cpp
                 panels/KAVPanelBinding.cpp)
qelt_unity_group(panels/KAVPanelBlock.cpp panels/KAVPanelBlocks.cpp panels/KAVPanelDevices.cpp
                 panels/KAVPanelFiles.cpp)
qelt_unity_group(panels/KAVPanelReports.cpp panels/KAVPanelSession.cpp panels/KAVRelations.cpp
                 panels/KAVTemplate.cpp panels/KAVUserKeyBlock.cpp panels/PLMPanel.cpp
                 panels/PLMPanelBinding.cpp panels/PLMPanelFiles.cpp)
qelt_unity_group(panels/PanelBase.cpp panels/PanelModelChange.cpp panels/PanelReports.cpp
                 comm/Comm.cpp)
qelt_unity_group(property_model/PropertyConvPanel.cpp property_model/PropertyEventRow.cpp
                 property_model/PropertyHistory.cpp property_model/PropertyInfo.cpp)
qelt_unity_group(property_model/PropertyKAVLink.cpp property_model/PropertyKAVNotification.cpp)
qelt_unity_group(property_model/PropertyKAVPanel.cpp property_model/PropertyKAVParts.cpp
                 property_model/PropertyKAVRegister.cpp property_model/PropertyPLM.cpp)
qelt_unity_group(property_model/PropertyProject.cpp property_model/PropertyRelation.cpp)
qelt_unity_group(property_model/PropertyStatus.cpp property_model/PropertyUser.cpp)
qelt_unity_group(property_model/StatusComponent.cpp file_formats/ClientDataSet.cpp
                 file_formats/ConvPanelKeyTables.cpp file_formats/ConvPanelKeys.cpp
                 file_formats/HistoryRecord.cpp file_formats/IActivity.cpp
                 file_formats/IConvPanel.cpp file_formats/IHistory.cpp)
qelt_unity_group(reports/CSVExportModel.cpp reports/ConvReports.cpp reports/DiagnosticsDispatch.cpp
                 reports/DialerExport.cpp)
qelt_unity_group(reports/DialerRules.cpp reports/DifferenceBindings.cpp
                 reports/DifferenceComparison.cpp reports/DifferenceDocuments.cpp
                 reports/DifferencePrint.cpp reports/DifferenceReportForm.cpp
                 reports/ICorrelations.cpp reports/IReports_History.cpp)
qelt_unity_group(reports/IReports_Sensitivity.cpp reports/IReports_Status.cpp
                 reports/KAVReports.cpp reports/ProjectValidationReport.cpp
                 reports/ReportActivityForm.cpp reports/ReportCommonBands.cpp
                 reports/ReportConvCommon.cpp reports/ReportConvDiff.cpp)
qelt_unity_group(reports/ReportConvPanelForm.cpp reports/ReportDataObjects.cpp)
qelt_unity_group(reports/ReportDataSets.cpp reports/ReportDefinition.cpp reports/ReportExport.cpp
                 reports/ReportForms.cpp)
qelt_unity_group(reports/ReportKAVCorrelations.cpp reports/ReportKAVDataForms.cpp)
qelt_unity_group(reports/ReportKAVPanelBands.cpp reports/ReportKAVPanelForm.cpp
                 reports/ReportKAVPanelLists.cpp reports/ReportKAVRules.cpp)
qelt_unity_group(reports/ReportLayout.cpp reports/ReportPLMPanelForm.cpp)
qelt_unity_group(reports/ReportPages.cpp reports/ReportPanelStatusForm.cpp)
qelt_unity_group(reports/ReportPreviewModel.cpp reports/ReportProjectForm.cpp reports/ReportQrp.cpp
                 reports/ReportRELForm.cpp)
qelt_unity_group(reports/ReportRegistry.cpp reports/ReportRowTable.cpp reports/ReportRtf.cpp
                 reports/ReportUserForm.cpp reports/ReportXlsx.cpp reports/SystemReports.cpp
                 reports/uReports_Globals.cpp reports/uReports_History.cpp)
qelt_unity_group(users/ChangePasswordModel.cpp users/IUsers.cpp users/LogonContext.cpp
                 users/LogonLogo.cpp)
qelt_unity_group(users/LogonModel.cpp users/NewUserModel.cpp users/PanelTemplateModel.cpp
                 users/PasswordHash.cpp)
qelt_unity_group(users/ProjectArchive.cpp users/ProjectManagerModel.cpp users/ProjectMessages.cpp
                 users/ProjectNameModel.cpp)
qelt_unity_group(users/ProjectNameRule.cpp users/ProjectStore.cpp users/SaveAsModel.cpp
                 users/StoreTemp.cpp)
qelt_unity_group(users/UserAccounts.cpp users/UserComponent.cpp users/UserFields.cpp
                 users/UserManagerModel.cpp users/UserProjects.cpp users/UserSecurityDetails.cpp
                 users/UserUpgrade.cpp users/UsersFile.cpp)
qelt_unity_group(comm/forms/CommStatusForm.cpp comm/forms/CommunicationForm.cpp)
qelt_unity_group(diagnostics/forms/ActualExpectedForm.cpp diagnostics/forms/DeviceHistoryTabs.cpp)
qelt_unity_group(diagnostics/forms/DeviceMismatchForm.cpp diagnostics/forms/DiagnosticsForm.cpp
                 diagnostics/forms/ListViewWidgets.cpp diagnostics/forms/LoopMapWindows.cpp)
qelt_unity_group(diagnostics/forms/LoopStatusHistoryForm.cpp diagnostics/forms/MapForm.cpp)
qelt_unity_group(editors/forms/EventNotificationForm.cpp editors/forms/IPConfigurationForm.cpp
                 editors/forms/IPFrame.cpp editors/forms/InspectorHelpDock.cpp
                 editors/forms/LoopDeviceForm.cpp editors/forms/LoopDeviceNumericForm.cpp
                 editors/forms/MemoForm.cpp editors/forms/ObjectInspectorForm.cpp)
qelt_unity_group(editors/forms/PropEditor.cpp editors/forms/PropFrameCoder.cpp
                 editors/forms/PropFrameIPAccounts.cpp editors/forms/PropGridWidgets.cpp)
qelt_unity_group(facia/forms/FaciaKAVPage.cpp facia/forms/FaciaPages.cpp
                 facia/forms/FaciaPictures.cpp facia/forms/FaciaSheet.cpp facia/forms/FaciaTabs.cpp)
qelt_unity_group(foundation/forms/ALed.cpp foundation/forms/Clrgrid.cpp
                 foundation/forms/ClrgridPaint.cpp foundation/forms/DialogRunner.cpp
                 foundation/forms/MessageBoxPrompt.cpp foundation/forms/MySpin.cpp
                 foundation/forms/ProgressForm.cpp foundation/forms/QELTGlobalForms.cpp)
qelt_unity_group(foundation/forms/TranslateListview.cpp foundation/forms/WebHelpForm.cpp
                 foundation/forms/WidgetSinks.cpp comm/forms/BusyForm.cpp)
qelt_unity_group(main/forms/AboutBox.cpp main/forms/ConvCommunicationUi.cpp
                 main/forms/DiagnosticsBinding.cpp main/forms/EventNotificationBinding.cpp)
qelt_unity_group(main/forms/NavigatorImages.cpp main/forms/PanelViewBinding.cpp)
qelt_unity_group(main/forms/ProgramEntry.cpp main/forms/ProgramWindows.cpp
                 main/forms/ProjectMenuDialogs.cpp main/forms/QELTForm.cpp)
qelt_unity_group(main/forms/SessionBinding.cpp main/forms/TrainingBinding.cpp
                 main/forms/UserCommands.cpp editors/forms/BaseRelationForm.cpp
                 editors/forms/CorrelationForm.cpp editors/forms/DaylightSavingForm.cpp
                 editors/forms/EditorLayoutWidgets.cpp
                 editors/forms/EvNotificationMultiSelectForm.cpp)
qelt_unity_group(reports/forms/CSVExportForm.cpp reports/forms/ReportFilterForms.cpp)
qelt_unity_group(reports/forms/ReportPreviewForm.cpp reports/forms/ReportWindows.cpp
                 reports/forms/WaitingForm.cpp facia/forms/FaciaConvPage.cpp)
qelt_unity_group(training/forms/TrainingForms.cpp)
qelt_unity_group(users/forms/ArchiveForms.cpp users/forms/BaseSecurityDetailsForm.cpp
                 users/forms/ChangePasswordForm.cpp users/forms/LogonControls.cpp
                 users/forms/LogonDialogsForm.cpp users/forms/LogonForm.cpp
                 users/forms/NewUserForm.cpp users/forms/PanelForm.cpp)
qelt_unity_group(users/forms/ProjectForm.cpp users/forms/ProjectNameForm.cpp)
